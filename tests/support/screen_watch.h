// What other programs see of a locked screen, watched from a thread of its own
// as often as the server answers (hundreds of times a second): at each look a
// picture of the whole screen, searched for the desktop, and a try to take
// the keyboard as another program would (given back at once).
// The desktop is a window of the test's own, tiled with two colours in a
// checkerboard of single pixels: a pattern that the saver's filled polygons,
// one colour each, cannot make.
#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/support/xvfb.h"

namespace x11test {

// The desktop, mapped over the whole screen below everything that comes later.
::Window MapDesktop(::Display* display, int width, int height);

class ScreenWatch {
 public:
  using Clock = std::chrono::steady_clock;

  ScreenWatch(const Xvfb& server, int width, int height);
  ~ScreenWatch();
  ScreenWatch(const ScreenWatch&) = delete;
  ScreenWatch& operator=(const ScreenWatch&) = delete;

  int looks() const { return looks_; }
  int desktopSeen() const { return desktopSeen_; }      // looks that showed some of the desktop
  int keyboardTaken() const { return keyboardTaken_; }  // looks at which the keyboard was free
  Clock::time_point lastDesktop() const { return Clock::time_point(Clock::duration(lastDesktop_)); }
  // Waits for a few more looks, so that what the screen shows now was seen.
  void LookAgain();

 private:
  void Watch();
  bool ShowsDesktop(XImage* image) const;

  const Xvfb& server_;
  int width_, height_;
  std::atomic<bool> stop_{false};
  std::atomic<int> looks_{0};
  std::atomic<int> desktopSeen_{0};
  std::atomic<int> keyboardTaken_{0};
  std::atomic<Clock::rep> lastDesktop_{0};
  std::thread thread_;
};

}  // namespace x11test
