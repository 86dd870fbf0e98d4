// X events as what the platform wants to hear from a display: keys by their
// virtual-key code with the Alt state and the character they make, the three
// buttons, pointer motion, lost contents (exposure), destruction, and being
// covered by another window.
#pragma once

#include <X11/Xlib.h>

#include "platform/emu/user/keysym_keys.h"
#include "platform/win32.h"

namespace emu::x11 {

struct TranslatedEvent {
  enum class Kind { kNone, kKey, kButton, kMotion, kExposed, kDestroyed, kObscured };
  Kind kind = Kind::kNone;
  ::Window window = 0;       // the window the event is about
  win::UINT virtualKey = 0;  // kKey
  bool down = false;         // kKey, kButton: pressed, not released
  bool alt = false;          // kKey: Alt is held
  char32_t character = 0;    // kKey, pressed: what the key makes with the modifiers held; 0: nothing
  unsigned int button = 0;   // kButton: 1 left, 2 middle, 3 right
};

using emu::kUnknownKey;
using emu::VirtualKeyFromKeysym;

class EventTranslator {
 public:
  explicit EventTranslator(::Display* display);
  TranslatedEvent Translate(XEvent& event);

 private:
  void ReadAltMask();
  TranslatedEvent TranslateKey(XKeyEvent& event) const;

  ::Display* display_;
  unsigned int altMask_ = 0;
};

}  // namespace emu::x11
