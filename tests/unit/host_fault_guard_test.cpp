#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include "platform/emu/kernel/fault_guard.h"
#include "platform/win32.h"

namespace {

void Say(const char* text) {
  // Only what a signal handler may do.
  [[maybe_unused]] auto written = write(STDERR_FILENO, text, __builtin_strlen(text));
}

void ReportFault() { Say("system told\n"); }
void RestoreDisplay() { Say("display restored\n"); }

void FaultUnderGuard(int signal) {
  emu::SetDisplayRestore(RestoreDisplay);
  win::SetFaultGuard(ReportFault);
  raise(signal);
}

}  // namespace

TEST(FaultGuardDeathTest, AFatalSignalTellsTheSystemRestoresTheDisplayAndExitsWithThree) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    SCOPED_TRACE(signal);
    EXPECT_EXIT(FaultUnderGuard(signal), testing::ExitedWithCode(win::FAULT_EXIT_CODE),
                "system told\ndisplay restored\n");
  }
}

namespace {

// Through a pointer, so that the compiler neither sees nor flattens the recursion.
int (*volatile deeper)(int);
int Deeper(int depth) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  return deeper(depth + 1) + frame[0];
}

void EarlierHandler(int) { _exit(7); }

}  // namespace

TEST(FaultGuardDeathTest, AStackOverflowIsCaughtToo) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  deeper = Deeper;
  EXPECT_EXIT(
      {
        win::SetFaultGuard(ReportFault);
        deeper(0);
      },
      testing::ExitedWithCode(win::FAULT_EXIT_CODE), "system told");
}

TEST(FaultGuardDeathTest, ARemovedGuardGivesTheSignalsBackToTheirEarlierHandlers) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        signal(SIGFPE, EarlierHandler);
        win::SetFaultGuard(ReportFault);
        win::SetFaultGuard(nullptr);
        raise(SIGFPE);
      },
      testing::ExitedWithCode(7), "");
}
