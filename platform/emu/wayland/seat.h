// The seat's keyboard and pointer: keys, buttons and pointer positions over
// our surfaces, handed to the display as the platform wants them. The
// pointer shows no cursor over our surfaces while the platform hides it.
#pragma once

#include <wayland-client.h>

#include <cstdint>

#include "platform/emu/user/input.h"
#include "platform/emu/wayland/keymap.h"

namespace emu::wayland {

class SeatEvents {
 public:
  virtual ~SeatEvents() = default;
  virtual void Key(wl_surface* focus, win::UINT virtualKey, char32_t character, bool down, bool alt) = 0;
  virtual void Button(wl_surface* surface, MouseButton button, bool down) = 0;
  // The pointer is at (x, y) of surface (its own coordinates): entered or moved.
  virtual void PointerAt(wl_surface* surface, double x, double y) = 0;
};

class Seat {
 public:
  Seat(wl_seat* seat, SeatEvents& events);
  ~Seat();
  Seat(const Seat&) = delete;
  Seat& operator=(const Seat&) = delete;

  bool hasPointer() const { return pointer_ != nullptr; }
  bool hasKeyboard() const { return keyboard_ != nullptr; }
  wl_surface* keyboardFocus() const { return keyboardFocus_; }  // null: none of ours
  void ShowCursor(bool visible);

 private:
  static void Capabilities(void* data, wl_seat* seat, std::uint32_t capabilities);
  static void Name(void*, wl_seat*, const char*) {}
  static void KeymapEvent(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd,
                          std::uint32_t size);
  static void KeyboardEnter(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface, wl_array*);
  static void KeyboardLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface*);
  static void KeyEvent(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
                       std::uint32_t state);
  static void Modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                        std::uint32_t latched, std::uint32_t locked, std::uint32_t group);
  static void RepeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}
  static void PointerEnter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface, wl_fixed_t x,
                           wl_fixed_t y);
  static void PointerLeave(void* data, wl_pointer*, std::uint32_t, wl_surface*);
  static void Motion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y);
  static void ButtonEvent(void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button,
                          std::uint32_t state);
  void UseKeyboard(bool present);
  void UsePointer(bool present);
  void ApplyCursor();

  wl_seat* seat_;
  SeatEvents& events_;
  wl_keyboard* keyboard_ = nullptr;
  wl_pointer* pointer_ = nullptr;
  Keymap keymap_;
  wl_surface* keyboardFocus_ = nullptr;
  wl_surface* pointerFocus_ = nullptr;
  std::uint32_t enterSerial_ = 0;
  bool cursorVisible_ = true;
};

}  // namespace emu::wayland
