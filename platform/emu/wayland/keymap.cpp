/*
 * Translates evdev key codes through an xkbcommon keymap and the modifier state that goes with it.
 * Load replaces both objects, UpdateModifiers feeds the state, and the lookups read it. Until a
 * Load succeeds, state_ is null and the lookups give their neutral answers.
 */
#include "platform/emu/wayland/keymap.h"

#include <sys/mman.h>

#include <cstring>

#include "platform/emu/user/keysym_keys.h"

namespace emu::wayland {
namespace {

constexpr std::uint32_t kEvdevToXkb = 8;  // xkb key codes are evdev codes plus 8

}  // namespace

Keymap::Keymap() : context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {}

Keymap::~Keymap() {
  Drop();
  if (context_) xkb_context_unref(context_);
}

void Keymap::Drop() {
  if (state_) xkb_state_unref(state_);
  if (keymap_) xkb_keymap_unref(keymap_);
  state_ = nullptr;
  keymap_ = nullptr;
}

bool Keymap::Load(int fd, std::uint32_t size) {
  Drop();
  if (context_ == nullptr || size == 0) return false;
  // wl_keyboard requires a private mapping from version 7 on, where a shared one may fail.
  void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (text == MAP_FAILED) return false;
  const char* chars = static_cast<const char*>(text);
  // The size may count a terminating zero, so strnlen finds the text's end without reading past
  // the mapping.
  keymap_ = xkb_keymap_new_from_buffer(context_, chars, strnlen(chars, size), XKB_KEYMAP_FORMAT_TEXT_V1,
                                       XKB_KEYMAP_COMPILE_NO_FLAGS);
  munmap(text, size);
  if (keymap_) state_ = xkb_state_new(keymap_);
  return state_ != nullptr;
}

void Keymap::UpdateModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                             std::uint32_t group) {
  if (state_) xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
}

win::UINT Keymap::VirtualKey(std::uint32_t key) const {
  if (state_ == nullptr) return kUnknownKey;
  // For example KEY_A, evdev code 30, is xkb code 38.
  xkb_keycode_t code = key + kEvdevToXkb;
  const xkb_keysym_t* symbols = nullptr;
  int count =
      xkb_keymap_key_get_syms_by_level(keymap_, code, xkb_state_key_get_layout(state_, code), 0, &symbols);
  return count > 0 ? VirtualKeyFromKeysym(symbols[0]) : kUnknownKey;
}

char32_t Keymap::Character(std::uint32_t key) const {
  if (state_ == nullptr) return 0;
  // The query returns -1 when the keymap has no such modifier, hence the comparison with 0 rather
  // than a plain truth test.
  if (xkb_state_mod_name_is_active(state_, XKB_MOD_NAME_CTRL, XKB_STATE_MODS_EFFECTIVE) > 0) return 0;
  return xkb_state_key_get_utf32(state_, key + kEvdevToXkb);
}

bool Keymap::AltDown() const {
  return state_ && xkb_state_mod_name_is_active(state_, XKB_MOD_NAME_ALT, XKB_STATE_MODS_EFFECTIVE) > 0;
}

}  // namespace emu::wayland
