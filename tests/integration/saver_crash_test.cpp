// A fatal fault anywhere inside the password-protected full-screen saver ends
// the process with exit code 3, after the system has been told that no saver
// runs. The faults are real ones (a null write, a division by zero, a trap,
// an abort), made by a verifier component that only this test registers, or
// by a script window in the saver's own message loop while the scene
// animates: nothing in the shipped program can make them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "host/entry.h"
#include "platform/emu/kernel/fault_testing.h"
#include "tests/support/host_saver_fixture.h"

using namespace win;

namespace {

enum class Fault { nullWrite, divisionByZero, trap, abort };
enum class Moment { animating, prompting };

Fault fault;

void Say(const char* text) {
  [[maybe_unused]] auto written = write(STDERR_FILENO, text, __builtin_strlen(text));
}

void SayWhetherASaverRuns() { Say(emu::ScreenSaverRunning() ? "saver running\n" : "no saver running\n"); }

// Through volatile values, so that the compiler cannot see the faults coming.
int* volatile nowhere = nullptr;
volatile int zero = 0;

// Not caught by the undefined-behaviour sanitizer of the test build: the
// processor's own fault is the point.
__attribute__((no_sanitize("undefined"))) void CommitFault() {
  Say("before the fault: ");
  SayWhetherASaverRuns();
  switch (fault) {
    case Fault::nullWrite:
      *nowhere = 1;
      break;
    case Fault::divisionByZero:
      Say(std::to_string(100 / zero).c_str());
      break;
    case Fault::trap:
      __builtin_trap();
    case Fault::abort:
      std::abort();
  }
}

BOOL WINAPI FaultingVerifier(HWND) {
  CommitFault();
  return 0;
}

void RunFaultingSaver(Fault kind, Moment moment) {
  fault = kind;
  StartNewSaverProcess();
  SetPasswordSwitch(1);
  emu::AddComponent(kVerifierName, {emu::Export("VerifyScreenSavePwd", &FaultingVerifier)});
  emu::SetAfterFaultHook([] {
    Say("after it: ");
    SayWhetherASaverRuns();
  });
  LoopScript user([moment](int turn) {
    if (turn < 3 || !IsWindow(hostState.saverWindow)) return true;
    if (moment == Moment::animating) CommitFault();
    emu::InjectKey(VK_ESCAPE, false, hostState.saverWindow);
    return false;
  });
  HostEntry(emu::ProgramModule(), "/s");
  Say("the saver ended without a fault\n");
}

}  // namespace

TEST(SaverCrashDeathTest, AFaultInsideTheSaverTellsTheSystemNoSaverRunsAndExitsWithThree) {
  // A plain fork: a child started afresh would make a Windows directory of its
  // own that nothing removes after the fault.
  GTEST_FLAG_SET(death_test_style, "fast");
  for (Fault kind : {Fault::nullWrite, Fault::divisionByZero, Fault::trap, Fault::abort}) {
    for (Moment moment : {Moment::animating, Moment::prompting}) {
      SCOPED_TRACE(testing::Message() << "fault " << int(kind) << ", moment " << int(moment));
      EXPECT_EXIT(RunFaultingSaver(kind, moment), testing::ExitedWithCode(FAULT_EXIT_CODE),
                  "^before the fault: saver running\nafter it: no saver running\n$");
    }
  }
  emu::SetAfterFaultHook(nullptr);
}
