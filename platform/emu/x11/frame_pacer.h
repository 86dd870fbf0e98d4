// Keeps presentations to the display's rate: a frame may be shown once a
// frame interval has passed since the last one.
#pragma once

#include <chrono>

namespace emu::x11 {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  explicit FramePacer(int framesPerSecond);

  // Whole milliseconds to wait before the next frame may be shown; 0 when it may now.
  int MsUntilReady(Clock::time_point now) const;
  void Shown(Clock::time_point now) { lastShown_ = now; }

 private:
  Clock::duration interval_;
  Clock::time_point lastShown_{};
};

}  // namespace emu::x11
