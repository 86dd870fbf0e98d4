/*
 * Drives the close and password handling through a bare window and checks when a prompt appears,
 * what its answer does to the window and what the system is told. Tests that need the window call
 * Open, then send it closes or input and count the prompts, whose answers and length are scripted
 * in prompt. The clock is emulated and moved by hand, so pauses are exact to the millisecond.
 * Components and tick count are set before Open, which writes the switch and loads the verifier
 * ahead of creating the window.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/emu/kernel/registry.h"
#include "platform/emu/kernel/windows_directory.h"
#include "tests/support/temp_home.h"
#include "tests/unit/host_gate_window.h"

using namespace win;

using PasswordGateTest = GateWindowTest;

TEST_F(PasswordGateTest, WithoutAWorkingVerifierTheFirstCloseEndsTheSaverAndTheSystemIsNotTold) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
  };
  const Case cases[] = {
      {"switch off", [] { SetPasswordSwitch(0); }},
      {"value longer than four bytes",
       [] {
         // The first four bytes alone would read as 1, switch on, so only the length can make this
         // value count as off.
         const std::uint8_t eight[8] = {1, 0, 0, 0, 0, 0, 0, 0};
         emu::WriteRegistryValue("Control Panel\\Desktop", "ScreenSaveUsePassword", REG_BINARY, eight);
       }},
      {"no verifier component", [] { emu::ResetComponents(); }},
      {"component without the function", [] { AddTestVerifier(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a setup that would load the verifier, and arrange then spoils one
    // thing. Resetting or calling AddTestVerifier after arrange would undo the spoiling.
    emu::ResetWorld();
    ResetGateValues();
    AddTestVerifier();
    SetPasswordSwitch(1);
    c.arrange();
    LoadVerifier();
    EXPECT_EQ(verifierProc, nullptr);
    // Zero also for the component that lacks the function: it may not stay loaded.
    EXPECT_EQ(emu::ComponentLoadCount(kVerifierName), 0);
    EXPECT_EQ(emu::ScreenSaverRunningSwitches(), 0);
  }
}

TEST_F(PasswordGateTest, AMissingSwitchMeansNoPassword) {
  TempHome emptyHome;
  LoadVerifier();
  EXPECT_EQ(verifierProc, nullptr);
  EXPECT_EQ(emu::ScreenSaverRunningSwitches(), 0);
}

// Another user who may write the switch could have turned it off: a switch
// that cannot be read, or not trusted, counts as on whatever it says.
TEST_F(PasswordGateTest, ASwitchThatCannotBeReadOrTrustedCountsAsOn) {
  TempHome home;
  const std::string registry = emu::RegistryFilePath();
  struct Case {
    const char* what;
    std::function<void()> arrange;
  };
  std::vector<Case> cases = {
      {"the file is a folder",
       [&] {
         // The file has to go first, as a folder cannot be created over it.
         std::filesystem::remove(registry);
         std::filesystem::create_directories(registry);
       }},
      {"the file is writable by others", [&] { chmod(registry.c_str(), 0666); }},
      {"the folder is writable by others", [&] { chmod(emu::WindowsDirectory().c_str(), 0777); }},
  };
  // Giving a file to another user takes root's rights, so these two cases are added only then.
  if (geteuid() == 0) {
    cases.push_back(
        {"the file is another user's", [&] { ASSERT_EQ(chown(registry.c_str(), 65534, 65534), 0); }});
    cases.push_back({"the folder is another user's",
                     [&] { ASSERT_EQ(chown(emu::WindowsDirectory().c_str(), 65534, 65534), 0); }});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before may have left a folder in the file's place, or other modes or owners;
    // deleting the home keeps them out of this one.
    std::filesystem::remove_all(home.home());
    emu::ResetWorld();
    ResetGateValues();
    AddTestVerifier();
    // The stored switch says off, so a loaded verifier can only come from the switch not being
    // believed.
    SetPasswordSwitch(0);
    c.arrange();
    testing::internal::CaptureStderr();
    LoadVerifier();
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(verifierProc, nullptr);
    EXPECT_TRUE(emu::ScreenSaverRunning());
    EXPECT_NE(said.find(registry), std::string::npos) << said;
    UnloadVerifier();
  }
}

TEST_F(PasswordGateTest, NoPasswordTheFirstKeyCloses) {
  Open(0);
  emu::InjectKey(VK_SPACE, false, window);
  emu::PumpMessages();
  EXPECT_FALSE(IsOpen());
  EXPECT_EQ(prompt.prompts, 0);
  EXPECT_EQ(emu::ScreenSaverRunningSwitches(), 0);
}

TEST_F(PasswordGateTest, AnAcceptedPromptClosesAndTheSystemKnowsASaverRunsWhileTheVerifierIsLoaded) {
  Open(1);
  EXPECT_TRUE(emu::ScreenSaverRunning());
  EXPECT_EQ(emu::ComponentLoadCount(kVerifierName), 1);
  emu::InjectKey(VK_SPACE, false, window);
  emu::PumpMessages();
  EXPECT_EQ(prompt.prompts, 1);
  EXPECT_EQ(prompt.asked, window);
  EXPECT_FALSE(IsOpen());
  UnloadVerifier();
  EXPECT_FALSE(emu::ScreenSaverRunning());
  EXPECT_EQ(emu::ComponentLoadCount(kVerifierName), 0);
  // One switch on when the verifier was loaded, one off when it was unloaded.
  EXPECT_EQ(emu::ScreenSaverRunningSwitches(), 2);
}

TEST_F(PasswordGateTest, AfterARefusalTheNextPromptWaits200msFromTheEndOfThePrompt) {
  prompt.answers = {0, 0, 1};
  prompt.promptMs = 500;  // far longer than the pause: the pause must count from its end
  Open(1);
  Close();
  ASSERT_EQ(prompt.prompts, 1);
  EXPECT_TRUE(IsOpen());
  EXPECT_EQ(closeAllowed, 0u);
  // 150 + 49 = 199 ms is still too early, and one more makes 200, the first tick that prompts. The
  // closes dropped on the way must not restart the pause, or the one at 200 ms would be dropped
  // too.
  emu::AdvanceTicks(150);
  Close();
  EXPECT_EQ(prompt.prompts, 1) << "150 ms after the prompt ended";
  emu::AdvanceTicks(49);
  Close();
  EXPECT_EQ(prompt.prompts, 1) << "199 ms after the prompt ended";
  emu::AdvanceTicks(1);
  Close();
  EXPECT_EQ(prompt.prompts, 2) << "200 ms after the prompt ended";
  EXPECT_TRUE(IsOpen());
  emu::AdvanceTicks(300);
  Close();
  EXPECT_EQ(prompt.prompts, 3);
  EXPECT_FALSE(IsOpen());
}

TEST_F(PasswordGateTest, TheFirstPromptIsNeverHeldBack) {
  // A tick count just past 0xFFFFFFFF + 200 would look like a recent prompt.
  for (DWORD start : {0u, 100u, 0xFFFFFFF0u}) {
    SCOPED_TRACE(start);
    // The framework has already run SetUp once, so each round ends that process before starting
    // its own.
    TearDown();
    SetUp();
    // With a start of 100, a last prompt tick of zero taken for a real prompt would lie only 100
    // ms back and hold this one up.
    emu::SetTicks(start);
    Open(1);
    Close();
    EXPECT_EQ(prompt.prompts, 1);
    EXPECT_FALSE(IsOpen());
  }
}

TEST_F(PasswordGateTest, ThePauseIsMeasuredAcrossTheWrapOfTheTickCount) {
  struct Case {
    DWORD promptEnd;
    DWORD request;
    bool prompts;
  };
  // 256 ms before the wrap and 80 after it are 336 ms apart; 128 + 50 are 178.
  const Case cases[] = {{0xFFFFFF00u, 80, true}, {0xFFFFFF80u, 50, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.promptEnd);
    TearDown();
    SetUp();
    prompt.answers = {0};
    emu::SetTicks(c.promptEnd);
    Open(1);
    Close();
    // The prompt takes no time here, so it ends on the tick that was set; the cases rely on that.
    ASSERT_EQ(lastPromptTick, c.promptEnd);
    // The count is now smaller than lastPromptTick. Only a 32-bit unsigned difference gives the
    // true distance: 80 - 0xFFFFFF00 wraps to 336.
    emu::SetTicks(c.request);
    Close();
    EXPECT_EQ(prompt.prompts, c.prompts ? 2 : 1);
  }
}

TEST_F(PasswordGateTest, TwoQueuedClosesPromptOnce) {
  for (BOOL answer : {FALSE, TRUE}) {
    SCOPED_TRACE(answer);
    TearDown();
    SetUp();
    prompt.answers = {answer};
    // A prompt that lasts a while runs its message loop, so the second close arrives while the
    // first is still undecided.
    prompt.promptMs = 100;
    Open(1);
    // The second request is dispatched by the prompt's own loop.
    PostMessageA(window, WM_CLOSE, 0, 0);
    PostMessageA(window, WM_CLOSE, 0, 0);
    emu::PumpMessages();
    EXPECT_EQ(prompt.prompts, 1);
    EXPECT_EQ(IsOpen(), !answer);
  }
}

TEST_F(PasswordGateTest, AVerifyRequestWithoutAVerifierIsAnsweredOneAndAllowsNothing) {
  Open(0);
  // The answer 1 alone must not be taken for permission: closeAllowed stays 0 and the window
  // stays.
  EXPECT_EQ(SendMessageA(window, kVerifyRequest, 0, 0), 1);
  emu::PumpMessages();
  EXPECT_TRUE(IsOpen());
  EXPECT_EQ(closeAllowed, 0u);
}

TEST_F(PasswordGateTest, AnyNonZeroAnswerLetsTheWindowClose) {
  // The gate has to test for non-zero: 2 fails a comparison with TRUE, -1 fails a test for
  // positive, and 0x80000000 would turn to zero if cut to 16 bits.
  for (BOOL answer : {1, 2, -1, static_cast<BOOL>(0x80000000u)}) {
    SCOPED_TRACE(answer);
    TearDown();
    SetUp();
    prompt.answers = {answer};
    Open(1);
    Close();
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(closeAllowed, static_cast<DWORD>(answer));
  }
}

TEST_F(PasswordGateTest, ThePromptKeepsItsCursorARefusalHidesItAgainAndMovesTheReference) {
  prompt.answers = {0, 1};
  // Starts at a value the window should not answer, so the 0 checked below proves that the message
  // was sent during the prompt.
  LRESULT setCursorAnswer = -1;
  bool visibleDuringPrompt = false;
  prompt.whilePrompting = [&] {
    SetCursor(emu::ArrowCursor());  // the prompt shows the cursor
    setCursorAnswer =
        SendMessageA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELONG(HTCLIENT, 0));
    visibleDuringPrompt = emu::CursorVisible();
    // The pointer moves while the prompt is up, so a reference point taken before the prompt would
    // still read 100, 100.
    emu::SetCursorPosition(300, 300);
  };
  Open(1);
  Close();
  EXPECT_EQ(setCursorAnswer, 0);
  EXPECT_TRUE(visibleDuringPrompt);
  EXPECT_FALSE(emu::CursorVisible());
  EXPECT_EQ(referencePoint.x, 300);
  EXPECT_EQ(referencePoint.y, 300);
  // Gets past the 200 ms pause, so that only the distance moved can hold back the next prompt.
  emu::AdvanceTicks(1000);
  // Two pixels on each axis from 300, 300 still count as standing still; the third pixel across,
  // in the next move, asks for the password.
  MoveTo(302, 302);
  EXPECT_EQ(prompt.prompts, 1) << "where the mouse stood after the prompt does not end the saver";
  MoveTo(303, 302);
  EXPECT_EQ(prompt.prompts, 2);
  EXPECT_FALSE(IsOpen());
}

TEST(PasswordChange, CallsTheChangeDialogOnceForTheScreenSaverAndFreesTheLibrary) {
  emu::ResetWorld();
  AddTestPasswordChange();
  // A made-up handle: it is only passed through and compared.
  HWND owner = reinterpret_cast<HWND>(UINT_PTR(0x1234));
  CallPasswordChange(owner);
  ASSERT_EQ(passwordChangeCalls.size(), 1u);
  EXPECT_EQ(passwordChangeCalls[0].registryKey, "SCRSAVE");
  EXPECT_EQ(passwordChangeCalls[0].owner, owner);
  EXPECT_EQ(passwordChangeCalls[0].reserved1, 0u);
  EXPECT_EQ(passwordChangeCalls[0].reserved2, 0u);
  EXPECT_EQ(emu::ComponentLoadCount("MPR.DLL"), 0);

  emu::AddComponent("MPR.DLL", {});
  CallPasswordChange(owner);
  EXPECT_EQ(passwordChangeCalls.size(), 1u);
  EXPECT_EQ(emu::ComponentLoadCount("MPR.DLL"), 0) << "freed also without the function";
}
