// Whole modes from a command line, headless, with their exit codes.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "host/entry.h"
#include "host/instance.h"
#include "platform/emu/kernel/fault_testing.h"
#include "tests/support/host_saver_fixture.h"

using namespace win;

namespace {

// 0x5000 is 20480, the number that the command-line tails below spell out in decimal.
constexpr std::uint32_t kParent = 0x5000;
const HWND kParentHandle = reinterpret_cast<HWND>(UINT_PTR(kParent));

}  // namespace

class HostEntryTest : public testing::Test {
 protected:
  // Tests that go through several running savers call this again for each tail, because ending a
  // preview in Enter takes kParent away and the next tail needs it back.
  void SetUp() override {
    StartNewSaverProcess();
    AddTestPasswordChange();
    emu::AddForeignWindow(kParent, RECT{50, 50, 210, 170});
  }

  void TearDown() override { emu::UseRealClock(); }

  // Runs the tail; a saver that comes up is looked at and ended: the full-screen
  // one by a key, a preview by taking its parent away.
  int Enter(const char* tail) {
    // Cleared on each call, so that a tail that makes no saver cannot pass on what the tail before
    // it left here.
    madeSaver = false;
    saverParent = nullptr;
    // Returning true asks for another turn, so the script waits until a saver window exists, acts
    // on it once and stops with false. If none ever comes up, both fields keep their cleared
    // values.
    LoopScript script([&](int) {
      HWND saver = hostState.saverWindow;
      if (!IsWindow(saver)) return true;
      madeSaver = true;
      // Read while the preview still stands, since the next step removes this very parent.
      saverParent = isPreview ? GetParent(saver) : nullptr;
      if (isPreview)
        emu::RemoveForeignWindow(ToId(saverParent));
      else
        emu::InjectKey(VK_ESCAPE, false, saver);
      return false;
    });
    return HostEntry(emu::ProgramModule(), tail);
  }

  static std::uint32_t ToId(HWND window) { return std::uint32_t(reinterpret_cast<UINT_PTR>(window)); }

  bool madeSaver = false;
  HWND saverParent = nullptr;
};

TEST_F(HostEntryTest, TheFullScreenSaverRunsForEveryWayOfWritingS) {
  // Spaces, "-" and "/" before the letter are passed over in any mix, and the first other
  // character alone decides: "/sc" is the saver, not the setup dialog.
  for (const char* tail : {"s", "S", "/s", "-S", "/ -s", "/sc", "  //--s 12345"}) {
    SCOPED_TRACE(tail);
    SetUp();
    EXPECT_EQ(Enter(tail), 0);
    EXPECT_TRUE(madeSaver);
    EXPECT_EQ(saverParent, nullptr);
    EXPECT_FALSE(isPreview);
  }
  EXPECT_EQ(instanceHandle, emu::ProgramModule());
}

TEST_F(HostEntryTest, ThePreviewRunsInsideTheWindowNamedByTheNumberAfterPOrL) {
  // Spaces between the letter and the number are optional. In the last tail 4294987776 -
  // 4294967296 leaves 20480, the same window.
  const char* tails[] = {"/p 20480", "/p20480", "/p    20480",  "/P 20480",
                         "-l 20480", "/L20480", "/p 4294987776" /* 2^32 + 20480 wraps */};
  for (const char* tail : tails) {
    SCOPED_TRACE(tail);
    SetUp();
    EXPECT_EQ(Enter(tail), 0);
    EXPECT_TRUE(madeSaver);
    EXPECT_EQ(saverParent, kParentHandle);
  }
}

TEST_F(HostEntryTest, APreviewWithoutAnExistingWindowReturnsMinusOneAndMakesNothing) {
  // With the password switched on and a verifier on hand, the load count of zero below shows that
  // a refused preview does not hold the verifier.
  SetPasswordSwitch(1);
  AddTestVerifier();
  // ":", a tab and "-" are neither skipped nor digits, so those tails give handle 0; 12345 is a
  // proper number but names no window.
  for (const char* tail : {"/p 0", "/p", "/p:20480", "/p 12345", "/p\t20480", "/l -20480"}) {
    SCOPED_TRACE(tail);
    EXPECT_EQ(Enter(tail), -1);
    EXPECT_FALSE(madeSaver);
    EXPECT_EQ(hostState.saverWindow, nullptr);
    EXPECT_EQ(emu::ComponentLoadCount(kVerifierName), 0);
  }
}

TEST_F(HostEntryTest, ChangingThePasswordReturnsZeroWithTheGivenWindowOrTheForegroundAsOwner) {
  SetForegroundWindow(kParentHandle);
  emu::AddForeignWindow(0x6000, RECT{0, 0, 10, 10});
  const HWND other = reinterpret_cast<HWND>(UINT_PTR(0x6000));
  struct Case {
    const char* tail;
    HWND owner;
  };
  // 24576 is 0x6000, the second window. A number that names no window, or that reads as 0 as in
  // "/a:24576", falls back to the foreground window.
  const Case cases[] = {{"/a", kParentHandle},       {"-A 24576", other},     {"/a24576", other},
                        {"/a 12345", kParentHandle}, {"/a 0", kParentHandle}, {"/a:24576", kParentHandle}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    // The list grows with each call, and the checks below expect exactly one entry.
    passwordChangeCalls.clear();
    EXPECT_EQ(HostEntry(emu::ProgramModule(), c.tail), 0);
    ASSERT_EQ(passwordChangeCalls.size(), 1u);
    EXPECT_EQ(passwordChangeCalls[0].registryKey, "SCRSAVE");
    EXPECT_EQ(passwordChangeCalls[0].owner, c.owner);
    EXPECT_EQ(emu::ComponentLoadCount("MPR.DLL"), 0);
  }
  emu::ResetComponents();
  EXPECT_EQ(HostEntry(emu::ProgramModule(), "/a"), 0) << "also without the change component";
}

TEST_F(HostEntryTest, AnythingButAModeLetterReturnsMinusOneAndShowsNothing) {
  // The first character that is not a space, "-" or "/" must be the mode letter itself: in "x/s"
  // and "/ :s" the later s is not looked for, and a tab counts as a wrong letter.
  for (const char* tail : {"/x", "/5", "/\ts", "\ts", "/?", "/\x80", "x/s", "/ :s"}) {
    SCOPED_TRACE(tail);
    EXPECT_EQ(Enter(tail), -1);
    EXPECT_FALSE(madeSaver);
    EXPECT_TRUE(passwordChangeCalls.empty());
  }
}

TEST_F(HostEntryTest, TheSetupDialogIsOwnedByTheForegroundWindowForCAndByNoneWithoutAMode) {
  // A window of ours in front, standing for the settings page that asked.
  WNDCLASSA frontClass{};
  frontClass.lpfnWndProc = DefWindowProcA;
  frontClass.lpszClassName = "HostEntryFront";
  RegisterClassA(&frontClass);
  HWND front = CreateWindowExA(0, "HostEntryFront", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                               nullptr, nullptr, nullptr);
  struct Case {
    const char* tail;
    HWND owner;
    int button;
    int result;
  };
  const Case cases[] = {{"/c", front, IDCANCEL, 0},
                        {"-C 20480", front, IDOK, 1},  // the number does not choose the owner
                        {"", nullptr, IDCANCEL, 0},
                        {" -/ ", nullptr, IDOK, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    // Also set for the two tails without a mode: with a window in front, their null owner cannot
    // come from an empty foreground.
    SetForegroundWindow(front);
    bool shown = false;
    HWND owner = nullptr;
    LoopScript script([&](int) {
      HWND dialog = FindWindowA(nullptr, "Quellix Setup");
      if (!dialog) return true;
      shown = true;
      // For a popup window GetParent gives the owner. It has to be asked before the button ends
      // the dialog.
      owner = GetParent(dialog);
      SendMessageA(dialog, WM_COMMAND, MAKELONG(c.button, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(dialog, c.button)));
      return false;
    });
    EXPECT_EQ(HostEntry(emu::ProgramModule(), c.tail), c.result);
    EXPECT_TRUE(shown);
    EXPECT_EQ(owner, c.owner);
    EXPECT_EQ(hostState.saverWindow, nullptr);
  }
}

TEST_F(HostEntryTest, ASecondFullScreenStartReturnsZeroAndMakesNoWindow) {
  emu::AddForeignWindow(0x7000, RECT{0, 0, 640, 480}, "WindowsScreenSaverClass", "Screen Saver");
  EXPECT_EQ(Enter("/s"), 0);
  EXPECT_FALSE(madeSaver);
  EXPECT_EQ(hostState.saverWindow, nullptr);
}

TEST(HostEntryHandle, IsTheDecimalNumberModulo2To32AndStopsAtTheFirstNonDigit) {
  struct Case {
    const char* text;
    UINT_PTR value;
  };
  // Wrapping must hold for numbers of any length: the last one is above 2^64 too, and 10^20 - 1
  // modulo 2^32 is 1661992959.
  const Case cases[] = {{"20480", 20480}, {"4294967297", 1}, {"4294967295", 0xFFFFFFFFu},
                        {"", 0},          {" 5", 0},         {"-5", 0},
                        {"12x34", 12},    {"0x10", 0},       {"99999999999999999999", 1661992959}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(ParseWindowHandle(c.text)), c.value);
  }
}

namespace {

BOOL WINAPI CrashingVerifier(HWND) {
  raise(SIGSEGV);
  return 0;
}

// Called from the fault hook after a fatal signal, where buffered output is not allowed; hence the
// bare write to standard error, which the death test reads.
void ReportSaverState() {
  const char* text = emu::ScreenSaverRunning() ? "saver running\n" : "no saver running\n";
  [[maybe_unused]] auto written = write(STDERR_FILENO, text, __builtin_strlen(text));
}

}  // namespace

TEST_F(HostEntryTest, AFaultDuringTheRunTellsTheSystemNoSaverRunsAndExitsWithThree) {
  // This style starts the test program afresh for the child, which runs this test again from its
  // beginning up to EXPECT_EXIT, so the set-up above it takes effect there too.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  SetPasswordSwitch(1);
  emu::AddComponent(kVerifierName, {emu::Export("VerifyScreenSavePwd", &CrashingVerifier)});
  emu::SetAfterFaultHook(ReportSaverState);
  // The key sent by Enter brings up the password check, whose verifier raises SIGSEGV. The
  // anchored pattern allows the hook's line and nothing else on standard error.
  EXPECT_EXIT(Enter("/s"), testing::ExitedWithCode(3), "^no saver running\n$");
  emu::SetAfterFaultHook(nullptr);
}
