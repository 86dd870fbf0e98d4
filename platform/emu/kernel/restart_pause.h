// When a process that keeps ending is started again: after a pause that
// doubles with each end in a row, up to the longest, so that a saver that
// fails at once is not started in a busy loop; a run that lasted long
// enough starts a new row. The pause of restarting_child.h, which starts the
// saver again after it died.
#pragma once

#include <algorithm>
#include <chrono>

namespace emu {

struct RestartPolicy {
  std::chrono::milliseconds firstPause{250};
  std::chrono::milliseconds longestPause{8000};
  std::chrono::milliseconds steadyRun{30000};
};

class RestartPause {
 public:
  using Clock = std::chrono::steady_clock;

  explicit RestartPause(RestartPolicy policy = {}) : policy_(policy) {}

  int endsInARow() const { return endsInARow_; }

  void Started(Clock::time_point now) { started_ = now; }
  // The pause before the next start, the process having ended at now.
  std::chrono::milliseconds Ended(Clock::time_point now) {
    endsInARow_ = now - started_ >= policy_.steadyRun ? 1 : endsInARow_ + 1;
    std::chrono::milliseconds pause = policy_.firstPause;
    for (int i = 1; i < endsInARow_ && pause < policy_.longestPause; ++i) pause *= 2;
    return std::min(pause, policy_.longestPause);
  }

 private:
  RestartPolicy policy_;
  int endsInARow_ = 0;
  Clock::time_point started_{};
};

}  // namespace emu
