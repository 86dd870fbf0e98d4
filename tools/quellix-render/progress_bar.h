// A progress bar on standard error for runs that take a while: drawn only on
// a terminal, only once the run has lasted half a second, and redrawn at most
// ten times a second.
#pragma once

#include <chrono>
#include <cstdint>

class ProgressBar {
 public:
  ProgressBar(std::uint64_t totalMessages, std::uint32_t timerPeriodUs);
  void Update(std::uint64_t doneMessages);
  void Finish(std::uint64_t doneMessages);  // ends the bar's line when one was drawn

 private:
  using Clock = std::chrono::steady_clock;
  void Draw(std::uint64_t doneMessages);

  std::uint64_t total_;
  std::uint32_t period_;
  bool terminal_;
  bool drawn_ = false;
  Clock::time_point start_ = Clock::now();
  Clock::time_point nextDraw_ = start_ + std::chrono::milliseconds(500);
};
