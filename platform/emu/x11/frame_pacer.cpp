#include "platform/emu/x11/frame_pacer.h"

#include <algorithm>

namespace emu::x11 {

FramePacer::FramePacer(int framesPerSecond)
    : interval_(std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) /
                std::max(framesPerSecond, 1)) {}

int FramePacer::MsUntilReady(Clock::time_point now) const {
  Clock::duration left = lastShown_ + interval_ - now;
  if (left <= Clock::duration::zero()) return 0;
  // Rounded up, so that a wait of that long always reaches the next frame.
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

}  // namespace emu::x11
