// Runs the saver's own entry on the headless display with the virtual clock,
// as the options say ("/s", or "/p" in a parent window as large as the
// screen; with the settings of options.settingsFolder when given), and calls back around each of its timer
// messages. The clock stands still while a message is handled, so the k-th timer message comes at the start
// tick + k * the timer period.
#pragma once

#include <cstdint>
#include <functional>

#include "tools/quellix-render/render_options.h"

struct TimerCallbacks {
  // Virtual ms since the start; false ends the run at once.
  std::function<bool(std::uint32_t elapsedMs)> before;
  // Also the count of timer messages handled so far; false ends the run.
  std::function<bool(std::uint32_t handled, std::uint32_t elapsedMs)> after;
};

struct SaverRunResult {
  int entryResult = 0;  // what the saver's entry returned
  std::uint32_t timerMessages = 0;
};

// The run ends right after options.timerMessages timer messages, or when a
// callback says so, by destroying the saver window.
SaverRunResult RunSaverHeadless(const RenderOptions& options, const TimerCallbacks& callbacks);
