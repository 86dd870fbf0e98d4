// The connection to the X server: the screen, its size and rate, the pointer,
// and the descriptor a message loop polls.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <string>

#include "platform/win32.h"

namespace emu::x11 {

class Connection {
 public:
  // name: the display to open; nullptr for $DISPLAY. Null with *error set on failure.
  static std::unique_ptr<Connection> Open(const char* name, std::string* error);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  ::Display* display() const { return display_; }
  int screen() const { return screen_; }
  ::Window root() const { return RootWindow(display_, screen_); }
  int width() const { return DisplayWidth(display_, screen_); }
  int height() const { return DisplayHeight(display_, screen_); }
  int fd() const { return ConnectionNumber(display_); }
  int refreshRate() const { return refreshRate_; }  // frames per second at most

  // The root window's ConfigureNotify, which RandR sends when the screen
  // changes size: Xlib's idea of the size follows. False for any other event.
  bool FollowScreenSize(XEvent& event);

  // Sends what is buffered and reads what arrived; true when an event waits.
  bool EventsWaiting() const { return XPending(display_) > 0; }
  win::POINT PointerPosition() const;

 private:
  explicit Connection(::Display* display);

  ::Display* display_;
  int screen_;
  int refreshRate_;
};

}  // namespace emu::x11
