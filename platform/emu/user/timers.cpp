#include "platform/emu/user/timers.h"

#include <algorithm>
#include <vector>

#include "platform/emu/user/window_table.h"

namespace emu {
namespace {

// The real platform's default clock interval, 1/64 s: its timers fire on
// these ticks unless some program raises the clock rate.
constexpr std::uint32_t kDefaultResolutionUs = 15625;
constexpr std::uint64_t kLongestPeriodUs = std::uint64_t(0x7FFFFFFF) * 1000;

// The k-th message of a timer is due at start + floor(k * period), in whole
// milliseconds of the tick count, so that a fractional period keeps its
// average pace exactly on the real clock and on the virtual one.
struct Timer {
  std::uint32_t window = 0;  // 0: a thread timer
  win::UINT_PTR id = 0;
  std::uint64_t periodUs = 0;
  win::DWORD start = 0;
  std::uint64_t firing = 0;  // k of the next message
  win::DWORD due = 0;
  win::TIMERPROC callback = nullptr;
};

std::vector<Timer> timers;
std::uint32_t resolutionUs = kDefaultResolutionUs;
win::UINT_PTR nextThreadTimerId = 1;

// The offset wraps as the tick count does, so the due time stays right
// modulo 2^32 however long the timer runs.
win::DWORD DueOf(const Timer& timer) {
  return timer.start + win::DWORD(timer.firing * timer.periodUs / 1000);
}

// Signed distance from now to the due time, safe across the tick count's wrap.
std::int32_t UntilDue(const Timer& timer) { return std::int32_t(timer.due - win::GetTickCount()); }

bool Accepts(const MessageFilter& filter, const Timer& timer) {
  return filter.AcceptsWindow(timer.window ? ToHandle(timer.window) : nullptr) &&
         filter.AcceptsMessage(win::WM_TIMER);
}

Timer* Find(std::uint32_t window, win::UINT_PTR id) {
  auto found = std::find_if(timers.begin(), timers.end(),
                            [&](const Timer& t) { return t.window == window && t.id == id; });
  return found == timers.end() ? nullptr : &*found;
}

Timer* Earliest(const MessageFilter& filter) {
  Timer* earliest = nullptr;
  for (Timer& timer : timers)
    if (Accepts(filter, timer) && (!earliest || UntilDue(timer) < UntilDue(*earliest))) earliest = &timer;
  return earliest;
}

// The next firing after now: a loop that fell behind gets one message, not
// a burst of the ones it missed.
void StartNextPeriod(Timer& timer) {
  const auto behind = std::uint64_t(std::max<std::int32_t>(-UntilDue(timer), 0));
  timer.firing += behind * 1000 / timer.periodUs + 1;
  for (timer.due = DueOf(timer); UntilDue(timer) <= 0; timer.due = DueOf(timer)) ++timer.firing;
}

win::UINT_PTR NewThreadTimerId() {
  while (nextThreadTimerId == 0 || Find(0, nextThreadTimerId)) ++nextThreadTimerId;
  return nextThreadTimerId++;
}

}  // namespace

bool TakeDueTimer(const MessageFilter& filter, bool remove, win::MSG* out) {
  Timer* timer = Earliest(filter);
  if (!timer || UntilDue(*timer) > 0) return false;
  *out = MakeMessage(timer->window ? ToHandle(timer->window) : nullptr, win::WM_TIMER, timer->id,
                     reinterpret_cast<win::LPARAM>(timer->callback));
  if (remove) StartNextPeriod(*timer);
  return true;
}

std::optional<win::DWORD> NextTimerDelay(const MessageFilter& filter) {
  const Timer* timer = Earliest(filter);
  if (!timer) return std::nullopt;
  return win::DWORD(std::max(UntilDue(*timer), 0));
}

bool TimerHasCallback(win::HWND window, win::UINT_PTR id, win::TIMERPROC callback) {
  const Timer* timer = Find(ToId(window), id);
  return timer && timer->callback == callback;
}

void KillTimersOf(std::uint32_t windowId) {
  std::erase_if(timers, [&](const Timer& t) { return t.window == windowId; });
}

int TimerCount() { return int(timers.size()); }

void SetTimerResolutionUs(std::uint32_t microseconds) { resolutionUs = std::max(microseconds, 1000u); }

void ResetTimers() {
  timers.clear();
  resolutionUs = kDefaultResolutionUs;
  nextThreadTimerId = 1;
}

}  // namespace emu

namespace win {

// For a window timer the platform promises only a non-zero result; it is the
// id, or 1 for id 0.
UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR id, UINT periodMs, TIMERPROC callback) {
  if (window && !emu::FindWindowRecord(window)) return 0;
  std::uint32_t owner = emu::ToId(window);
  if (!window && (id == 0 || !emu::Find(0, id))) id = emu::NewThreadTimerId();
  emu::Timer* timer = emu::Find(owner, id);
  if (!timer) timer = &emu::timers.emplace_back(emu::Timer{owner, id});
  timer->periodUs =
      std::clamp<std::uint64_t>(std::uint64_t(periodMs) * 1000, emu::resolutionUs, emu::kLongestPeriodUs);
  timer->callback = callback;
  timer->start = GetTickCount();
  timer->firing = 1;
  timer->due = emu::DueOf(*timer);
  return window && id == 0 ? 1 : id;
}

BOOL WINAPI KillTimer(HWND window, UINT_PTR id) {
  std::uint32_t owner = emu::ToId(window);
  auto removed =
      std::erase_if(emu::timers, [&](const emu::Timer& t) { return t.window == owner && t.id == id; });
  return removed ? TRUE : FALSE;
}

}  // namespace win
