// With the password on, the full-screen saver fails closed: whatever another
// client does, the screen stays covered and the keyboard and pointer stay
// grabbed until the password is accepted. The window is mapped, raised, put
// back in place and under the root again; the grabs are taken again after any
// loss (focus out, unmap, being covered); a grab that another client holds is
// tried again on a timer until it is ours, with a line on stderr meanwhile.
#pragma once

#include <X11/Xlib.h>

#include "platform/emu/x11/x_window.h"

namespace emu::x11 {

class ScreenLock {
 public:
  ScreenLock(::Display* display, ::Window root, const win::RECT& screen);
  ~ScreenLock();
  ScreenLock(const ScreenLock&) = delete;
  ScreenLock& operator=(const ScreenLock&) = delete;

  // Readable when a grab is to be tried again: OnTimer then.
  int timerFd() const { return timer_; }

  // The window to keep up; again after it was made anew.
  void Guard(XWindow& window);
  // Where it is kept: the screen's new size.
  void Cover(const win::RECT& screen) { screen_ = screen; }
  // Any event: those about the guarded window undo what another client did.
  void Handle(const XEvent& event);
  void OnTimer();

 private:
  void PutBack(const XEvent& event);
  void TryGrabs();
  void RetryLater();

  ::Display* display_;
  ::Window root_;
  win::RECT screen_;
  XWindow* window_ = nullptr;
  int timer_ = -1;
  bool retrying_ = false;  // the timer runs
  bool waitingSaid_ = false;
};

}  // namespace emu::x11
