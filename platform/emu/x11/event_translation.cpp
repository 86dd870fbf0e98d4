#include "platform/emu/x11/event_translation.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <string.h>
#include <xkbcommon/xkbcommon.h>

namespace emu::x11 {
namespace {

TranslatedEvent TranslateButton(const XButtonEvent& event) {
  if (event.button < Button1 || event.button > Button3) return {};  // wheel and extra buttons
  TranslatedEvent out{TranslatedEvent::Kind::kButton, event.window};
  out.down = event.type == ButtonPress;
  out.button = event.button;
  return out;
}

}  // namespace

EventTranslator::EventTranslator(::Display* display) : display_(display) { ReadAltMask(); }

// Alt is whichever modifier the keymap puts the Alt keys on.
void EventTranslator::ReadAltMask() {
  altMask_ = 0;
  XModifierKeymap* map = XGetModifierMapping(display_);
  if (map == nullptr) return;
  for (int modifier = 0; modifier < 8; ++modifier) {
    for (int k = 0; k < map->max_keypermod; ++k) {
      KeyCode code = map->modifiermap[modifier * map->max_keypermod + k];
      KeySym sym = code == 0 ? NoSymbol : XkbKeycodeToKeysym(display_, code, 0, 0);
      if (sym == XK_Alt_L || sym == XK_Alt_R) altMask_ |= 1u << modifier;
    }
  }
  XFreeModifiermap(map);
}

TranslatedEvent EventTranslator::Translate(XEvent& event) {
  switch (event.type) {
    case KeyPress:
    case KeyRelease:
      return TranslateKey(event.xkey);
    case ButtonPress:
    case ButtonRelease:
      return TranslateButton(event.xbutton);
    case MotionNotify:
      return {TranslatedEvent::Kind::kMotion, event.xmotion.window};
    case Expose:  // the last of a series
      if (event.xexpose.count > 0) return {};
      return {TranslatedEvent::Kind::kExposed, event.xexpose.window};
    case DestroyNotify:
      return {TranslatedEvent::Kind::kDestroyed, event.xdestroywindow.window};
    case VisibilityNotify:
      if (event.xvisibility.state == VisibilityUnobscured) return {};
      return {TranslatedEvent::Kind::kObscured, event.xvisibility.window};
    case MappingNotify:
      XRefreshKeyboardMapping(&event.xmapping);
      ReadAltMask();
      return {};
    default:
      return {};
  }
}

namespace {

// The character goes through the server's keyboard map with the modifiers
// of the event (Shift, Caps Lock, AltGr, Num Lock), as a text field would
// take it; with Control a key makes none.
char32_t KeyCharacter(XKeyEvent& event) {
  if (event.type != KeyPress || (event.state & ControlMask)) return 0;
  char text[8];
  KeySym keysym = NoSymbol;
  XLookupString(&event, text, sizeof text, &keysym, nullptr);
  explicit_bzero(text, sizeof text);
  return xkb_keysym_to_utf32(static_cast<xkb_keysym_t>(keysym));
}

}  // namespace

TranslatedEvent EventTranslator::TranslateKey(XKeyEvent& event) const {
  TranslatedEvent out{TranslatedEvent::Kind::kKey, event.window};
  out.virtualKey = VirtualKeyFromKeysym(XLookupKeysym(&event, 0));
  out.down = event.type == KeyPress;
  out.alt = (event.state & altMask_) != 0;
  out.character = KeyCharacter(event);
  return out;
}

}  // namespace emu::x11
