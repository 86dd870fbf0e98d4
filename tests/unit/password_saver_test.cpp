// The whole full-screen saver with the built-in password prompt, on the
// virtual clock: a key brings the prompt while the picture keeps moving, a
// wrong password leaves the saver running, a key within 200 ms of the end of
// a prompt brings none, a later one does, and the right password ends it.
#include <cstdint>

#include "platform/components/builtin_components.h"
#include "platform/components/prompt_view.h"
#include "tests/support/host_saver_fixture.h"
#include "tests/unit/password_fixture.h"
#include "tests/unit/password_saver_stand_in.h"

namespace {

using namespace win;

// PromptTitleShown works out the centred prompt's place from these, so they must stay the size
// that SetUp gives the screen.
constexpr int kScreenWidth = 400, kScreenHeight = 300;

class PasswordSaver : public PasswordWorld {
 protected:
  void SetUp() override {
    PasswordWorld::SetUp();
    emu::SetScreenSize(kScreenWidth, kScreenHeight);
    emu::SetCursorPosition(kScreenWidth / 2, kScreenHeight / 2);
    ResetSaverValues();
    components::RegisterBuiltinComponents();
    SetPasswordSwitch(1);
  }
};

// Looks at one pixel of the title bar, 100 right of and 12 below the prompt's corner, for dark
// blue. A window without such a pixel counts as no prompt.
bool PromptTitleShown() {
  constexpr int left = (kScreenWidth - components::kPromptWidth) / 2;
  constexpr int top = (kScreenHeight - components::kPromptHeight) / 2;
  std::optional<gdi::Rgb> title = emu::WindowPixel(hostState.saverWindow, left + 100, top + 12);
  return title && title->r == 0 && title->g == 0 && title->b == 128;
}

// What the script does or waits for next. A pass of the loop takes one step at most, in this
// order.
enum class Step { firstKey, prompting, answered, keyAt150, watching, keyAt200, prompting2, done };

TEST_F(PasswordSaver, AWrongPasswordKeepsItRunningAndTheRightOneEndsIt) {
  SetPassword("pw");
  Step step = Step::firstKey;
  DWORD since = 0;
  std::uint64_t paletteAtPrompt = 0;
  int result = -1;
  {
    LoopScript script([&](int) {
      DWORD now = GetTickCount();
      switch (step) {
        case Step::firstKey:
          emu::InjectKey('Q');
          step = Step::prompting, since = 0;
          break;
        case Step::prompting:
          if (!promptActive) break;
          // 0 stands for "prompt not seen yet"; the virtual clock starts at 100000, so no real
          // time is mistaken for it. The first pass with a prompt notes time and palette, and a
          // pass 200 ms later compares.
          if (!since) {
            since = now, paletteAtPrompt = gdi::PaletteGeneration();
          } else if (now - since >= 200) {
            EXPECT_NE(gdi::PaletteGeneration(), paletteAtPrompt) << "the picture stood still";
            EXPECT_TRUE(PromptTitleShown());
            TypeKeys("wrong");
            emu::InjectKey(VK_RETURN);
            step = Step::answered;
          }
          break;
        case Step::answered:
          if (promptActive) break;
          EXPECT_TRUE(IsWindow(hostState.saverWindow));
          EXPECT_EQ(closeAllowed, 0u);
          step = Step::keyAt150;
          break;
        case Step::keyAt150:
          if (now - lastPromptTick < 150) break;
          // A pass that came only at 200 ms or later would be allowed its prompt, and the check
          // below would prove nothing.
          EXPECT_LT(now - lastPromptTick, 200u);
          emu::InjectKey('Q');
          step = Step::watching, since = now;
          break;
        case Step::watching:
          EXPECT_FALSE(promptActive) << "a prompt within 200 ms of the last one";
          // Until the 200 ms are over, each pass checks that the key sent at about 150 ms brought
          // no prompt, not even a late one.
          if (now - lastPromptTick >= 200) step = Step::keyAt200;
          break;
        case Step::keyAt200:
          emu::InjectKey('Q');
          step = Step::prompting2;
          break;
        case Step::prompting2:
          if (!promptActive) break;
          TypeKeys("pw");
          emu::InjectKey(VK_RETURN);
          step = Step::done;
          break;
        case Step::done:
          break;
      }
      return IsWindow(hostState.saverWindow) != FALSE;
    });
    result = RunSaver(nullptr);
  }
  // Reaching the last step shows that the saver ended by the right password and not somewhere
  // earlier in the script.
  EXPECT_EQ(step, Step::done);
  EXPECT_EQ(result, 0);
  EXPECT_NE(closeAllowed, 0u);
  EXPECT_FALSE(emu::ScreenSaverRunning());
}

}  // namespace
