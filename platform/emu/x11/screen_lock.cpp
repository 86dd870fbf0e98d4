#include "platform/emu/x11/screen_lock.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "platform/emu/x11/x_errors.h"

namespace emu::x11 {
namespace {

constexpr long kRetryNs = 100'000'000;  // ten tries a second: soon enough, and never a busy loop

bool Covers(const XConfigureEvent& event, const win::RECT& screen) {
  return event.x == screen.left && event.y == screen.top && event.width == screen.right - screen.left &&
         event.height == screen.bottom - screen.top;
}

}  // namespace

ScreenLock::ScreenLock(::Display* display, ::Window root, const win::RECT& screen)
    : display_(display),
      root_(root),
      screen_(screen),
      timer_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {}

ScreenLock::~ScreenLock() {
  if (timer_ >= 0) close(timer_);
}

void ScreenLock::Guard(XWindow& window) {
  window_ = &window;
  TryGrabs();
}

void ScreenLock::Handle(const XEvent& event) {
  if (window_ == nullptr || window_->gone() || event.xany.window != window_->id()) return;
  PutBack(event);
}

// Unmapped, moved, put under another window, covered or left without the
// focus: the grabs may be lost with it, so they are taken again.
void ScreenLock::PutBack(const XEvent& event) {
  ::Window id = window_->id();
  switch (event.type) {
    case UnmapNotify:  // the grabs are taken again once it is mapped
      window_->ForgetGrabs();
      XMapRaised(display_, id);
      RetryLater();
      return;
    case ReparentNotify:
      if (event.xreparent.parent == root_) return;
      window_->ForgetGrabs();
      XReparentWindow(display_, id, root_, screen_.left, screen_.top);
      XMapRaised(display_, id);
      RetryLater();
      return;
    case ConfigureNotify:
      if (Covers(event.xconfigure, screen_)) return;
      XMoveResizeWindow(display_, id, screen_.left, screen_.top, unsigned(screen_.right - screen_.left),
                        unsigned(screen_.bottom - screen_.top));
      XRaiseWindow(display_, id);
      break;
    case VisibilityNotify:
      if (event.xvisibility.state == VisibilityUnobscured) return;
      break;
    case FocusOut:
      break;
    case MapNotify:  // mapped again: grabbed at once, before any key can slip past
      window_->ForgetGrabs();
      TryGrabs();
      return;
    default:
      return;
  }
  // While a try is due, the timer makes it: a client that takes the focus
  // back every time it loses it must not drive a busy loop with us.
  if (retrying_) return;
  window_->ForgetGrabs();
  TryGrabs();
}

void ScreenLock::OnTimer() {
  std::uint64_t expired = 0;
  if (read(timer_, &expired, sizeof expired) != sizeof expired) return;
  retrying_ = false;
  if (window_ != nullptr && !window_->gone()) TryGrabs();
}

void ScreenLock::TryGrabs() {
  int status = window_->TryGrabs();
  if (status == GrabSuccess) {
    if (waitingSaid_)
      std::fputs("quellix: the keyboard and the pointer are grabbed: the screen is locked\n", stderr);
    waitingSaid_ = false;
    return;
  }
  if (status == GrabNotViewable) {  // not mapped again yet
    RetryLater();
    return;
  }
  if (!waitingSaid_) {
    std::fputs(
        "quellix: another client holds the keyboard or the pointer: the screen stays covered and locked, and "
        "quellix tries again until the grab succeeds\n",
        stderr);
  }
  waitingSaid_ = true;
  // Meanwhile what is typed at least comes to us rather than to another window.
  ErrorTrap trap(display_);
  XSetInputFocus(display_, window_->id(), RevertToPointerRoot, CurrentTime);
  RetryLater();
}

void ScreenLock::RetryLater() {
  if (retrying_) return;
  retrying_ = true;
  itimerspec once{};
  once.it_value.tv_nsec = kRetryNs;
  timerfd_settime(timer_, 0, &once, nullptr);
}

}  // namespace emu::x11
