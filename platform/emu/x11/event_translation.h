// X events as the platform's messages: key presses, the three buttons and
// motion as input messages, exposure as an area to invalidate and erase,
// destruction of a window (ours or a watched foreign parent).
#pragma once

#include <X11/Xlib.h>

#include <map>

#include "platform/win32.h"

namespace emu::x11 {

struct TranslatedEvent {
  enum class Kind { kNone, kMessage, kInvalidate, kDestroyed, kObscured };
  Kind kind = Kind::kNone;
  ::Window window = 0;  // the window the event is about
  win::UINT message = 0;
  win::WPARAM wParam = 0;
  win::LPARAM lParam = 0;
  win::RECT area{};  // kInvalidate: the exposed part, in window coordinates
};

// The platform's virtual-key code of an unshifted keysym; kUnknownKey when it has none.
constexpr win::UINT kUnknownKey = 0xFF;
win::UINT VirtualKeyFromKeysym(KeySym keysym);

class EventTranslator {
 public:
  explicit EventTranslator(Display* display);
  TranslatedEvent Translate(XEvent& event);

 private:
  void ReadAltMask();
  TranslatedEvent TranslateKey(XKeyEvent& event) const;
  TranslatedEvent TranslateExpose(const XExposeEvent& event);

  Display* display_;
  unsigned int altMask_ = 0;
  std::map<::Window, win::RECT> exposed_;  // gathered until the last Expose of a series
};

}  // namespace emu::x11
