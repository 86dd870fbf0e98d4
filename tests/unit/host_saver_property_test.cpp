// Random input against a password-protected saver: it never closes without an
// accepted verification, prompts never overlap or follow each other within
// 200 ms, and the picture keeps moving while a prompt is up.
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "tests/support/host_saver_fixture.h"

using namespace win;

namespace {

// What one run remembers, shared by the verifier, which writes it during prompts, and the loop
// script, which draws its random input from the same generator.
struct RandomRun {
  std::mt19937 random;
  bool accepted = false;
  bool prompting = false;
  bool acceptFromNowOn = false;
  DWORD lastPromptEnd = 0;
  int prompts = 0;
};

// The verifier gets nothing but a window handle, so it finds its run here. Must be set before
// RunSaver, and points at a local of the test's loop.
RandomRun* run = nullptr;

std::array<PALETTEENTRY, 256> SystemColors() {
  std::array<PALETTEENTRY, 256> colors{};
  GetSystemPaletteEntries(GetDC(hostState.saverWindow), 0, 256, colors.data());
  return colors;
}

// Compares the three colours and leaves out peFlags, which is no part of the picture.
bool SameColors(const std::array<PALETTEENTRY, 256>& a, const std::array<PALETTEENTRY, 256>& b) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].peRed != b[i].peRed || a[i].peGreen != b[i].peGreen || a[i].peBlue != b[i].peBlue) return false;
  return true;
}

// Stands in for the password dialog: checks the pause since the last prompt, keeps messages
// flowing for a while, checks that the scene moved meanwhile, then answers at random.
BOOL WINAPI RandomVerifier(HWND) {
  EXPECT_FALSE(run->prompting) << "a prompt inside a prompt";
  // The first prompt has no predecessor, so there is no pause to measure.
  if (run->prompts++ > 0) {
    EXPECT_GE(GetTickCount() - run->lastPromptEnd, 200u);
  }
  run->prompting = true;
  // Taken before the pumping, to compare with afterwards. Either value may happen to return to
  // where it was, so a change in one is enough.
  std::uint16_t colorIndex = sceneState.colorIndex;
  std::int16_t colorStep = sceneState.colorStep;
  auto colors = SystemColors();
  // Timer ticks and queued closes are dispatched in here; a close that opened another prompt would
  // meet prompting still true.
  emu::PumpMessagesFor(std::uniform_int_distribution<DWORD>(100, 400)(run->random));
  EXPECT_TRUE(sceneState.colorIndex != colorIndex || sceneState.colorStep != colorStep)
      << "the scene stood still during the prompt";
  EXPECT_FALSE(SameColors(colors, SystemColors())) << "the palette stood still during the prompt";
  static constexpr BOOL kAnswers[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, -1};
  // Three of the 14 answers are non-zero, so about one prompt in five accepts until
  // acceptFromNowOn is set.
  BOOL answer = run->acceptFromNowOn ? 1 : kAnswers[std::uniform_int_distribution<int>(0, 13)(run->random)];
  run->accepted |= answer != 0;
  run->prompting = false;
  run->lastPromptEnd = GetTickCount();
  return answer;
}

void RandomInput(HWND saver, std::mt19937& random) {
  POINT cursor{};
  GetCursorPos(&cursor);
  switch (std::uniform_int_distribution<int>(0, 6)(random)) {
    case 0:
      emu::InjectKey('A' + std::uniform_int_distribution<int>(0, 25)(random), random() % 4 == 0, saver);
      break;
    case 1:
      emu::InjectButton(static_cast<emu::MouseButton>(random() % 3), saver);
      break;
    case 2:
    case 3: {
      // Small steps, so that some moves stay within the distance the saver ignores and others go
      // beyond it.
      std::uniform_int_distribution<int> step(-6, 6);
      emu::InjectCursorMove(cursor.x + step(random), cursor.y + step(random), saver);
      break;
    }
    case 4:
      PostMessageA(saver, WM_CLOSE, 0, 0);
      break;
    case 5:
      // Up to 300 ms, so the next request may fall on either side of the 200 ms pause.
      emu::PumpMessagesFor(std::uniform_int_distribution<DWORD>(0, 300)(random));
      break;
    default:
      break;  // the next timer tick
  }
}

}  // namespace

TEST(SaverProperty, APasswordProtectedSaverClosesOnlyAfterAnAcceptedVerification) {
  int totalPrompts = 0;
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    StartNewSaverProcess(seed * 7919u);
    SetPasswordSwitch(1);
    emu::AddComponent(kVerifierName, {emu::Export("VerifyScreenSavePwd", &RandomVerifier)});
    emu::SetCursorPosition(320, 240);
    RandomRun state{std::mt19937(seed)};
    run = &state;
    int result;
    {
      LoopScript script([&](int turn) {
        HWND saver = hostState.saverWindow;
        if (!IsWindow(saver)) return false;
        // Checked on every turn, to catch permission given too early even if the window has not
        // closed yet.
        if (closeAllowed) {
          EXPECT_TRUE(state.accepted) << "closing allowed without an accepted verification";
        }
        // Long enough for many prompts; then a user who knows the password.
        if (turn > 150) state.acceptFromNowOn = true;
        RandomInput(saver, state.random);
        return true;
      });
      result = RunSaver(nullptr);
    }
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(state.accepted);
    totalPrompts += state.prompts;
    EXPECT_FALSE(IsWindow(hostState.saverWindow));
    EXPECT_FALSE(emu::ScreenSaverRunning());
    // state goes out of scope at the end of this round, so the pointer must not outlive it.
    run = nullptr;
    emu::UseRealClock();
  }
  // More than 60 over 20 runs is more than three a run on average, so the pause check really gets
  // used.
  EXPECT_GT(totalPrompts, 60) << "the runs should meet many refusals";
}
