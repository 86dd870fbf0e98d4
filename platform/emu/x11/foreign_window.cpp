/*
 * Inspects, watches and raises windows of other programs, which may vanish at any moment. Requests
 * are made under an ErrorTrap, and its Finish is consulted before a result counts, so an X error
 * comes back as false or nullopt.
 */
#include "platform/emu/x11/foreign_window.h"

#include <X11/Xutil.h>

#include <cstring>

#include "platform/emu/x11/x_errors.h"

namespace emu::x11 {

// A null className or title matches any window. The title is fetched only once the class has
// matched.
bool WindowHasIdentity(::Display* display, ::Window window, const char* className, const char* title) {
  XClassHint hint{};
  char* name = nullptr;
  ErrorTrap trap(display);  // it may vanish while we look
  bool classMatches =
      !className || (XGetClassHint(display, window, &hint) && std::strcmp(hint.res_class, className) == 0);
  bool titleMatches =
      classMatches && (!title || (XFetchName(display, window, &name) && std::strcmp(name, title) == 0));
  // Xlib allocated these strings, so they are freed on a mismatch too; those never fetched are
  // still null.
  if (hint.res_name != nullptr) XFree(hint.res_name);
  if (hint.res_class != nullptr) XFree(hint.res_class);
  if (name != nullptr) XFree(name);
  return titleMatches && trap.Finish() == Success;
}

bool ForeignAttributes(::Display* display, ::Window id, XWindowAttributes* attributes) {
  if (id == 0) return false;
  ErrorTrap trap(display);
  Status found = XGetWindowAttributes(display, id, attributes);
  return trap.Finish() == Success && found;
}

std::optional<win::RECT> ForeignClientRect(::Display* display, ::Window id) {
  XWindowAttributes attributes{};
  if (!ForeignAttributes(display, id, &attributes)) return std::nullopt;
  return win::RECT{0, 0, attributes.width, attributes.height};
}

bool WatchForeignWindow(::Display* display, ::Window id) {
  ErrorTrap trap(display);
  // This sets the connection's whole event mask for the window, replacing whatever it had selected
  // there before.
  XSelectInput(display, id, StructureNotifyMask);
  return trap.Finish() == Success;
}

std::optional<win::RECT> ForeignScreenRect(::Display* display, ::Window id) {
  std::optional<win::RECT> area = ForeignClientRect(display, id);
  if (!area) return std::nullopt;
  int x = 0, y = 0;
  ::Window child = 0;
  ErrorTrap trap(display);
  // Translates the window's own (0, 0), since its attributes give a position relative to its
  // parent. A 640 by 480 window found at (100, 50) gives {100, 50, 740, 530}.
  XTranslateCoordinates(display, id, DefaultRootWindow(display), 0, 0, &x, &y, &child);
  if (trap.Finish() != Success) return std::nullopt;
  return win::RECT{x, y, x + area->right, y + area->bottom};
}

bool ActivateWindow(::Display* display, ::Window id) {
  ErrorTrap trap(display);
  XRaiseWindow(display, id);
  return trap.Finish() == Success;
}

}  // namespace emu::x11
