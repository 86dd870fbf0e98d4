/*
 * Draws a text bar that overwrites itself by starting with a carriage return. Update can be called
 * after every message, as it returns early until nextDraw_; Finish skips that wait, so the bar
 * ends on the final count.
 */
#include "tools/quellix-render/progress_bar.h"

#include <unistd.h>

#include <cstdio>
#include <string>

ProgressBar::ProgressBar(std::uint64_t totalMessages, std::uint32_t timerPeriodUs)
    : total_(totalMessages), period_(timerPeriodUs), terminal_(isatty(STDERR_FILENO) == 1) {}

void ProgressBar::Update(std::uint64_t doneMessages) {
  if (!terminal_) return;
  Clock::time_point now = Clock::now();
  if (now < nextDraw_) return;
  nextDraw_ = now + std::chrono::milliseconds(100);
  Draw(doneMessages);
}

void ProgressBar::Draw(std::uint64_t doneMessages) {
  constexpr int kWidth = 30;
  // The count must not pass total_, nor total_ be 0: 500 of 1000 fills 15 cells.
  int filled = int(doneMessages * kWidth / total_);
  std::string bar = std::string(std::size_t(filled), '#') + std::string(std::size_t(kWidth - filled), '.');
  std::fprintf(stderr, "\rquellix-render [%s] %3d%%  %.1f of %.1f virtual s", bar.c_str(),
               int(doneMessages * 100 / total_), double(doneMessages) * period_ / 1e6,
               double(total_) * period_ / 1e6);
  drawn_ = true;
}

void ProgressBar::Finish(std::uint64_t doneMessages) {
  if (!drawn_) return;
  Draw(doneMessages);
  std::fputc('\n', stderr);
}
