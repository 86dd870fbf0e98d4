/*
 * Checks that the emulated tick count follows AdvanceTicks and Sleep and wraps at 32 bits
 * (0xFFFFFFF0 + 0x20 = 0x10), and that the real clock moves on.
 */
#include <gtest/gtest.h>

#include "platform/emu/testing.h"
#include "platform/win32.h"

TEST(Clock, VirtualClockIsSetAdvancedAndWraps) {
  emu::UseVirtualClock(0xFFFFFFF0u);
  EXPECT_EQ(win::GetTickCount(), 0xFFFFFFF0u);
  emu::AdvanceTicks(0x20);
  EXPECT_EQ(win::GetTickCount(), 0x10u);
  win::Sleep(5);
  EXPECT_EQ(win::GetTickCount(), 0x15u);
  emu::UseRealClock();
}

TEST(Clock, RealClockMovesForward) {
  emu::UseRealClock();
  win::DWORD before = win::GetTickCount();
  win::Sleep(20);
  EXPECT_GE(win::GetTickCount() - before, 20u);
}
