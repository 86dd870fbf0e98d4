/*
 * Follows which input devices the seat has and turns their events into SeatEvents calls. The
 * capabilities event creates or drops the keyboard and the pointer, and their listeners carry the
 * Seat's address as user data. Enter and leave events record the surface each device is on; key,
 * motion and button events name no surface, so they are credited to the recorded one and dropped
 * while it is null. Keys are also translated through the keymap, which the keymap and modifiers
 * events keep current.
 */
#include "platform/emu/wayland/seat.h"

#include <linux/input-event-codes.h>
#include <unistd.h>

namespace emu::wayland {
namespace {

// The releases came with version 3 of the seat.
void Release(wl_keyboard* keyboard) {
  // A request newer than the object's version is a protocol error, so an older object is only
  // destroyed on the client's side.
  if (wl_keyboard_get_version(keyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) {
    wl_keyboard_release(keyboard);
  } else {
    wl_keyboard_destroy(keyboard);
  }
}

void Release(wl_pointer* pointer) {
  if (wl_pointer_get_version(pointer) >= WL_POINTER_RELEASE_SINCE_VERSION) {
    wl_pointer_release(pointer);
  } else {
    wl_pointer_destroy(pointer);
  }
}

}  // namespace

Seat::Seat(wl_seat* seat, SeatEvents& events) : seat_(seat), events_(events) {
  static const wl_seat_listener listener{Capabilities, Name};
  wl_seat_add_listener(seat_, &listener, this);
}

Seat::~Seat() {
  // Dropped while the Seat still exists, since the keyboard and pointer listeners hold its
  // address.
  UseKeyboard(false);
  UsePointer(false);
}

void Seat::Capabilities(void* data, wl_seat*, std::uint32_t capabilities) {
  auto* self = static_cast<Seat*>(data);
  // Each event carries the full set, so a missing bit means the device is gone. The masked bit, 2
  // for the keyboard, becomes true as a bool.
  self->UseKeyboard(capabilities & WL_SEAT_CAPABILITY_KEYBOARD);
  self->UsePointer(capabilities & WL_SEAT_CAPABILITY_POINTER);
}

void Seat::UseKeyboard(bool present) {
  // Nothing changed: without this return a repeated event would bind a second keyboard over the
  // first.
  if (present == (keyboard_ != nullptr)) return;
  if (!present) {
    Release(keyboard_);
    keyboard_ = nullptr;
    // No leave event follows a release, so the focus is cleared here.
    keyboardFocus_ = nullptr;
    return;
  }
  static const wl_keyboard_listener listener{KeymapEvent, KeyboardEnter, KeyboardLeave,
                                             KeyEvent,    Modifiers,     RepeatInfo};
  keyboard_ = wl_seat_get_keyboard(seat_);
  wl_keyboard_add_listener(keyboard_, &listener, this);
}

void Seat::UsePointer(bool present) {
  if (present == (pointer_ != nullptr)) return;
  if (!present) {
    Release(pointer_);
    pointer_ = nullptr;
    pointerFocus_ = nullptr;
    return;
  }
  // By name: newer libwayland headers have events that older ones lack.
  static const wl_pointer_listener listener = [] {
    wl_pointer_listener events{};
    events.enter = PointerEnter;
    events.leave = PointerLeave;
    events.motion = Motion;
    events.button = ButtonEvent;
    // Ignored events still need a handler: libwayland aborts when it dispatches one whose slot is
    // null.
    events.axis = [](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {};
    events.frame = [](void*, wl_pointer*) {};
    events.axis_source = [](void*, wl_pointer*, std::uint32_t) {};
    events.axis_stop = [](void*, wl_pointer*, std::uint32_t, std::uint32_t) {};
    events.axis_discrete = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {};
    return events;
  }();
  pointer_ = wl_seat_get_pointer(seat_);
  wl_pointer_add_listener(pointer_, &listener, this);
}

void Seat::KeymapEvent(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
  auto* self = static_cast<Seat*>(data);
  if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) self->keymap_.Load(fd, size);
  // The received descriptor is ours, so it is closed even when the format is not one we load.
  close(fd);
}

void Seat::KeyboardEnter(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface, wl_array*) {
  // The array of keys already held is ignored: such a key gives no press, though its later release
  // is reported.
  static_cast<Seat*>(data)->keyboardFocus_ = surface;
}

void Seat::KeyboardLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
  static_cast<Seat*>(data)->keyboardFocus_ = nullptr;
}

// Keys are the focused surface's; the compositor sends no repeats, so a held
// key is one press.
void Seat::KeyEvent(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
                    std::uint32_t state) {
  auto* self = static_cast<Seat*>(data);
  if (self->keyboardFocus_ == nullptr) return;
  bool down = state == WL_KEYBOARD_KEY_STATE_PRESSED;
  char32_t character = down ? self->keymap_.Character(key) : 0;
  self->events_.Key(self->keyboardFocus_, self->keymap_.VirtualKey(key), character, down,
                    self->keymap_.AltDown());
}

void Seat::Modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched,
                     std::uint32_t locked, std::uint32_t group) {
  static_cast<Seat*>(data)->keymap_.UpdateModifiers(depressed, latched, locked, group);
}

void Seat::PointerEnter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface, wl_fixed_t x,
                        wl_fixed_t y) {
  auto* self = static_cast<Seat*>(data);
  self->pointerFocus_ = surface;
  // Stored before ApplyCursor, which must quote the serial of the latest enter to set the cursor.
  self->enterSerial_ = serial;
  self->ApplyCursor();
  // Fixed-point coordinates count 1/256 of a unit: 2560 becomes 10.0.
  self->events_.PointerAt(surface, wl_fixed_to_double(x), wl_fixed_to_double(y));
}

void Seat::PointerLeave(void* data, wl_pointer*, std::uint32_t, wl_surface*) {
  static_cast<Seat*>(data)->pointerFocus_ = nullptr;
}

void Seat::Motion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
  auto* self = static_cast<Seat*>(data);
  if (self->pointerFocus_)
    self->events_.PointerAt(self->pointerFocus_, wl_fixed_to_double(x), wl_fixed_to_double(y));
}

// Left, right and middle: the wheel and further buttons mean nothing to the platform.
void Seat::ButtonEvent(void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button,
                       std::uint32_t state) {
  auto* self = static_cast<Seat*>(data);
  // The three codes are consecutive, 0x110 to 0x112, so the last branch below can only be the
  // middle button; 0x113 is dropped here.
  if (self->pointerFocus_ == nullptr || button < BTN_LEFT || button > BTN_MIDDLE) return;
  MouseButton which = button == BTN_LEFT ? MouseButton::left
                                         : (button == BTN_RIGHT ? MouseButton::right : MouseButton::middle);
  self->events_.Button(self->pointerFocus_, which, state == WL_POINTER_BUTTON_STATE_PRESSED);
}

void Seat::ShowCursor(bool visible) {
  // Kept even with no pointer on a surface, so that the next enter applies it.
  cursorVisible_ = visible;
  ApplyCursor();
}

// A client may set the pointer's image only while the pointer is over its
// surfaces. No image hides it; for a visible cursor the compositor's image
// stays as it was on entering.
void Seat::ApplyCursor() {
  if (pointer_ && pointerFocus_ && !cursorVisible_)
    wl_pointer_set_cursor(pointer_, enterSerial_, nullptr, 0, 0);
}

}  // namespace emu::wayland
