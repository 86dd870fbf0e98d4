// The saver's end of the input link when it runs under the locker
// (quellix-locker): its full-screen window is a child of the locker's cover,
// and its input comes from the locker, which holds the grabs, rather than
// from the server. Each message becomes the X event that the server would
// have sent the saver's window, so that it takes the road of any other.
#pragma once

#include <X11/Xlib.h>

#include <optional>

namespace emu::x11 {

class LockerLink {
 public:
  // fd: the input link (the saver's descriptor 3); cover: the locker's window.
  LockerLink(::Display* display, ::Window cover, int fd) : display_(display), cover_(cover), fd_(fd) {}

  ::Window cover() const { return cover_; }
  int fd() const { return fd_; }
  bool closed() const { return closed_; }

  // Tells the locker which window inside the cover is the saver's.
  void NameWindow(::Window window);
  // The next input as an event for the named window; none while nothing waits.
  std::optional<XEvent> NextEvent();

 private:
  ::Display* display_;
  ::Window cover_;
  int fd_;
  ::Window window_ = 0;
  bool closed_ = false;
};

}  // namespace emu::x11
