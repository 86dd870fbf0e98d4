#include "platform/emu/user/timers.h"

#include <algorithm>
#include <vector>

#include "platform/emu/user/user_testing.h"
#include "platform/emu/user/window_table.h"

namespace emu {
namespace {

constexpr win::UINT kDefaultResolution = 10;
constexpr win::UINT kLongestPeriod = 0x7FFFFFFF;

struct Timer {
  std::uint32_t window = 0;  // 0: a thread timer
  win::UINT_PTR id = 0;
  win::UINT period = 0;
  win::DWORD due = 0;
  win::TIMERPROC callback = nullptr;
};

std::vector<Timer> timers;
win::UINT resolution = kDefaultResolution;
win::UINT_PTR nextThreadTimerId = 1;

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
  if (remove) timer->due = win::GetTickCount() + timer->period;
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

void SetTimerResolution(win::UINT milliseconds) { resolution = std::max(milliseconds, 1u); }

void ResetTimers() {
  timers.clear();
  resolution = kDefaultResolution;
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
  UINT period = std::clamp(periodMs, emu::resolution, emu::kLongestPeriod);
  emu::Timer* timer = emu::Find(owner, id);
  if (!timer) timer = &emu::timers.emplace_back(emu::Timer{owner, id});
  timer->period = period;
  timer->callback = callback;
  timer->due = GetTickCount() + period;
  return window && id == 0 ? 1 : id;
}

BOOL WINAPI KillTimer(HWND window, UINT_PTR id) {
  std::uint32_t owner = emu::ToId(window);
  auto removed =
      std::erase_if(emu::timers, [&](const emu::Timer& t) { return t.window == owner && t.id == id; });
  return removed ? TRUE : FALSE;
}

}  // namespace win
