// The locker's connection to the X server. No X error ends the lock: each one
// is said on stderr and the lock goes on. A lost connection (the server
// closed it, or another client killed it with XKillClient) ends nothing
// either: lost() says so, and the locker connects again.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <string>

namespace locker {

class XConnection {
 public:
  // name: the display; null for $DISPLAY. Null, with *why, when it cannot connect.
  static std::unique_ptr<XConnection> Open(const char* name, std::string* why);
  ~XConnection();
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;

  ::Display* display() const { return display_; }
  int screen() const { return DefaultScreen(display_); }
  ::Window root() const { return DefaultRootWindow(display_); }
  int fd() const { return ConnectionNumber(display_); }
  std::string name() const { return DisplayString(display_); }
  int randrEvents() const { return randrEvents_; }  // the first RandR event, -1 without RandR
  bool lost() const { return lost_; }

 private:
  explicit XConnection(::Display* display);

  ::Display* display_;
  int randrEvents_ = -1;
  bool lost_ = false;
};

// While one lives, X errors are expected (a stranger's window may be gone
// before it is destroyed): they are not said. It waits for the server's
// answers when it goes, so that theirs come in while it lives.
class QuietErrors {
 public:
  explicit QuietErrors(::Display* display);
  ~QuietErrors();
  QuietErrors(const QuietErrors&) = delete;
  QuietErrors& operator=(const QuietErrors&) = delete;

 private:
  ::Display* display_;
};

}  // namespace locker
