/*
 * Opens the X display, reads the screen's refresh rate once, and asks for the root window's
 * structure events. The object owns the display until its destructor closes it. FollowScreenSize
 * has to see the events that the loop reads, or width() and height() keep giving the old size.
 */
#include "platform/emu/x11/connection.h"

#include <X11/extensions/Xrandr.h>

#include "platform/emu/x11/x_errors.h"

namespace emu::x11 {
namespace {

constexpr int kDefaultRate = 60;  // for servers that report none, such as virtual ones

int ScreenRefreshRate(::Display* display, ::Window root) {
  int eventBase = 0, errorBase = 0;
  if (!XRRQueryExtension(display, &eventBase, &errorBase)) return kDefaultRate;
  XRRScreenConfiguration* config = XRRGetScreenInfo(display, root);
  if (config == nullptr) return kDefaultRate;
  int rate = XRRConfigCurrentRate(config);
  XRRFreeScreenConfigInfo(config);
  // A server may report a rate of 0, which would be no use as a frame rate.
  return rate > 0 ? rate : kDefaultRate;
}

}  // namespace

std::unique_ptr<Connection> Connection::Open(const char* name, std::string* error) {
  ::Display* display = XOpenDisplay(name);
  if (display == nullptr) {
    *error = "cannot open the X display " + std::string(XDisplayName(name));
    return nullptr;
  }
  InstallErrorHandlers(DisplayString(display));
  return std::unique_ptr<Connection>(new Connection(display));
}

// The root's structure events tell of the screen changing size.
Connection::Connection(::Display* display)
    : display_(display),
      screen_(DefaultScreen(display)),
      refreshRate_(ScreenRefreshRate(display, RootWindow(display, DefaultScreen(display)))) {
  XSelectInput(display_, root(), StructureNotifyMask);
}

bool Connection::FollowScreenSize(XEvent& event) {
  if (event.type != ConfigureNotify || event.xconfigure.window != root()) return false;
  // Xlib answers size queries from its own record of the screen, which changes only through this
  // call.
  XRRUpdateConfiguration(&event);
  return true;
}

Connection::~Connection() { XCloseDisplay(display_); }

win::POINT Connection::PointerPosition() const {
  ::Window rootReturn = 0, child = 0;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned int mask = 0;
  // The root coordinates are filled in even when the pointer is on another screen; they then count
  // from that screen's root.
  XQueryPointer(display_, root(), &rootReturn, &child, &rootX, &rootY, &x, &y, &mask);
  return {rootX, rootY};
}

}  // namespace emu::x11
