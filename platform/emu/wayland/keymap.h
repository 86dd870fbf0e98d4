// The keyboard's keymap as the compositor hands it over (xkbcommon): a key
// becomes the platform's virtual-key code of its unshifted keysym, as on X11,
// and the modifiers tell whether Alt is held.
#pragma once

#include <xkbcommon/xkbcommon.h>

#include <cstdint>

#include "platform/win32.h"

namespace emu::wayland {

class Keymap {
 public:
  Keymap();
  ~Keymap();
  Keymap(const Keymap&) = delete;
  Keymap& operator=(const Keymap&) = delete;

  // The compositor's keymap in the xkb text format, in fd; false when it cannot be read.
  bool Load(int fd, std::uint32_t size);
  void UpdateModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                       std::uint32_t group);
  // key: the evdev code of wl_keyboard.key. kUnknownKey without a keymap.
  win::UINT VirtualKey(std::uint32_t key) const;
  bool AltDown() const;
  // What the key makes with the modifiers held (Shift+1 is '!'); 0 with
  // Control or without a keymap, as on X11.
  char32_t Character(std::uint32_t key) const;

 private:
  void Drop();

  xkb_context* context_;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
};

}  // namespace emu::wayland
