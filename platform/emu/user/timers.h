// Timers as the platform keeps them: a WM_TIMER is made only when the queue
// has nothing else, at most one per timer waits, and the period is at least
// the timer resolution, by default the real platform's clock interval of
// 15.625 ms (64 messages a second).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/emu/user/message_queue.h"
#include "platform/win32.h"

namespace emu {

// The due timer that the filter accepts; removing it starts its next period.
bool TakeDueTimer(const MessageFilter& filter, bool remove, win::MSG* out);

// Milliseconds until the filter's next timer is due (0 when one is due).
std::optional<win::DWORD> NextTimerDelay(const MessageFilter& filter);

bool TimerHasCallback(win::HWND window, win::UINT_PTR id, win::TIMERPROC callback);
void KillTimersOf(std::uint32_t windowId);
// Timers of a shorter period fire every `microseconds` (at least 1000): the
// k-th at their start + floor(k * resolution) ms.
void SetTimerResolutionUs(std::uint32_t microseconds);
int TimerCount();
void ResetTimers();  // also the resolution, back to 15.625 ms

}  // namespace emu
