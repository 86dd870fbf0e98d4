/*
 * Hands FramePacer chosen points in time instead of reading the clock, so its waits can be checked
 * to the millisecond without sleeping.
 */
#include "platform/emu/x11/frame_pacer.h"

#include <gtest/gtest.h>

namespace emu::x11 {
namespace {

using namespace std::chrono_literals;

TEST(FramePacer, ShowsAtMostOneFramePerIntervalOfTheDisplaysRate) {
  FramePacer pacer(60);
  FramePacer::Clock::time_point start{1h};
  EXPECT_EQ(pacer.MsUntilReady(start), 0) << "the first frame may go at once";
  pacer.Shown(start);
  EXPECT_EQ(pacer.MsUntilReady(start), 17) << "16.7 ms, rounded up";
  EXPECT_EQ(pacer.MsUntilReady(start + 10ms), 7);
  EXPECT_EQ(pacer.MsUntilReady(start + 16ms), 1);
  // One interval at 60 Hz is 16666.67 us, so this is just past it.
  EXPECT_EQ(pacer.MsUntilReady(start + 16667us), 0);
  EXPECT_EQ(pacer.MsUntilReady(start + 1s), 0);
}

TEST(FramePacer, ANonsenseRateStillPaces) {
  FramePacer pacer(0);
  FramePacer::Clock::time_point start{1h};
  pacer.Shown(start);
  // A rate of 0 paces like 1 Hz: 999 ms after a frame, 1 ms is left.
  EXPECT_EQ(pacer.MsUntilReady(start + 999ms), 1);
  EXPECT_EQ(pacer.MsUntilReady(start + 1s), 0);
}

}  // namespace
}  // namespace emu::x11
