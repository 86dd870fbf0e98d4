// The pause before a saver that keeps dying is started again.
#include "platform/emu/kernel/restart_pause.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(RestartPause, DoublesWithEachQuickEndUpToTheLongestAndASteadyRunStartsAfresh) {
  emu::RestartPause pauses;
  auto now = emu::RestartPause::Clock::time_point{} + seconds(100);
  // Seven runs of one second each: 250 ms doubles five times to reach 8000, and the seventh run
  // shows that it goes no higher.
  const milliseconds quickEnds[] = {milliseconds(250),  milliseconds(500),  milliseconds(1000), milliseconds(2000),
                                    milliseconds(4000), milliseconds(8000), milliseconds(8000)};
  for (milliseconds expected : quickEnds) {
    pauses.Started(now);
    now += seconds(1);
    EXPECT_EQ(pauses.Ended(now), expected);
  }
  // A run of 30 s counts as steady, so the next pause is 250 ms again and not another 8000.
  pauses.Started(now);
  now += seconds(30);
  EXPECT_EQ(pauses.Ended(now), milliseconds(250)) << "after a run of 30 s";
}

}  // namespace
