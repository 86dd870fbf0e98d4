#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include "platform/emu/kernel/fault_testing.h"
#include "platform/win32.h"

namespace {

void Say(const char* text) {
  // Only what a signal handler may do.
  [[maybe_unused]] auto written = write(STDERR_FILENO, text, __builtin_strlen(text));
}

void ReportFault() { Say("system told\n"); }
void AfterFault() { Say("then the exit\n"); }

void FaultUnderGuard(int signal) {
  emu::SetAfterFaultHook(AfterFault);
  win::SetFaultGuard(ReportFault);
  raise(signal);
}

}  // namespace

// Besides the faults, the signals whose default would write a core file: a
// core of the saver could hold a half-typed password.
TEST(FaultGuardDeathTest, AFatalSignalTellsTheSystemAndExitsWithThree) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT, SIGTRAP, SIGSYS, SIGXCPU}) {
    SCOPED_TRACE(signal);
    EXPECT_EXIT(FaultUnderGuard(signal), testing::ExitedWithCode(win::FAULT_EXIT_CODE),
                "system told\nthen the exit\n");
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
