/*
 * Serves GetTickCount and Sleep from either the system's monotonic clock or a settable counter.
 * With the virtual clock, Sleep returns at once and moves the counter on by the time asked for, so
 * waiting code sees time pass without delay.
 */
#include "platform/emu/kernel/clock.h"

#include <time.h>

#include <cerrno>

#include "platform/win32.h"

namespace emu {
namespace {

bool virtualClock = false;
std::uint32_t virtualTick = 0;

std::uint64_t MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::uint64_t(now.tv_sec) * 1000u + std::uint64_t(now.tv_nsec) / 1000000u;
}

}  // namespace

void UseRealClock() { virtualClock = false; }

void UseVirtualClock(std::uint32_t startTick) {
  virtualClock = true;
  virtualTick = startTick;
}

bool IsVirtualClock() { return virtualClock; }

void SetTicks(std::uint32_t tick) { virtualTick = tick; }

void AdvanceTicks(std::uint32_t delta) { virtualTick += delta; }

}  // namespace emu

namespace win {

DWORD WINAPI GetTickCount() {
  if (emu::IsVirtualClock()) return emu::virtualTick;
  return static_cast<DWORD>(emu::MonotonicMs());
}

void WINAPI Sleep(DWORD milliseconds) {
  if (emu::IsVirtualClock()) {
    emu::AdvanceTicks(milliseconds);
    return;
  }
  timespec wait{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  // An interrupted nanosleep stores the time left in wait, so the loop sleeps only the remainder.
  // 2500 ms starts as 2 s and 500000000 ns.
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

}  // namespace win
