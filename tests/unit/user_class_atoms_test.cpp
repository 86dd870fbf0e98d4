// Class atoms are a small range shared by every class of the process: found
// by the entry fuzzer, a process that registered and unregistered classes
// some 16 000 times could make no window any more.
#include <gtest/gtest.h>

#include "platform/emu/testing.h"
#include "platform/win32.h"

using namespace win;

TEST(ClassAtoms, ClassesThatComeAndGoNeverRunOutOfAtoms) {
  emu::ResetWorld();
  WNDCLASSA passing{};
  passing.lpfnWndProc = DefWindowProcA;
  passing.lpszClassName = "Passing";
  for (int round = 0; round < 0x10000; ++round) {
    const ATOM atom = RegisterClassA(&passing);
    ASSERT_GE(atom, 0xC000) << "round " << round;
    ASSERT_TRUE(UnregisterClassA("Passing", nullptr)) << "round " << round;
  }
  // A new process's first class gets the first atom again, and one in use is not handed out twice.
  emu::ResetWorld();
  const ATOM first = RegisterClassA(&passing);
  EXPECT_EQ(first, 0xC000);
  WNDCLASSA other = passing;
  other.lpszClassName = "Other";
  EXPECT_NE(RegisterClassA(&other), first);
  emu::ResetWorld();
}
