/*
 * Runs the whole saver, full screen or as a preview, and looks at it from inside its own message
 * loop. Run installs a step function and calls RunSaver, which returns only when the window is
 * gone; the step checks the window, the scene and the emulated system, and has to bring about the
 * end itself. Switch, components and cursor are therefore arranged before Run, and what the saver
 * gives back is checked after it. Tests with several cases call SetUp again to start a new process
 * for each.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/settings_store.h"
#include "tests/support/host_saver_fixture.h"

using namespace win;

namespace {

// Handles for windows of other processes; the values mean nothing beyond being different.
constexpr std::uint32_t kPreviewParent = 0x5000;
constexpr std::uint32_t kOtherSaver = 0x6000;

std::string Title(HWND window) {
  char title[64] = {};
  GetWindowTextA(window, title, sizeof title);
  return title;
}

}  // namespace

class SaverWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    StartNewSaverProcess();
    emu::SetScreenSize(800, 600);
    AddTestVerifier();
  }

  void TearDown() override { emu::UseRealClock(); }

  // Read anew on each call, since the window comes into being only inside RunSaver.
  HWND Saver() const { return hostState.saverWindow; }

  // Runs the saver with step called on every timer message (15.625 ms) inside its loop until it returns
  // false.
  int Run(HWND parent, std::function<bool(int)> step) {
    // Has to be in place before RunSaver, which does not return until its loop has ended.
    LoopScript script(std::move(step));
    return RunSaver(parent);
  }

  static HWND PreviewParent() {
    // 160 wide and 120 high, the client size the preview must take.
    emu::AddForeignWindow(kPreviewParent, RECT{100, 100, 260, 220});
    return reinterpret_cast<HWND>(UINT_PTR(kPreviewParent));
  }
};

TEST_F(SaverWindowTest, TheFullScreenSaverCoversTheScreenOnTopAnimatesAndEndsOnAKey) {
  emu::SetCursorPosition(400, 300);
  // Set by the step, as its expectations would go unnoticed if the loop ended before turn 20.
  bool checked = false;
  int result = Run(nullptr, [&](int turn) {
    // Twenty timer messages, about 312 ms, give the scene time to start and the timer mark time to
    // move.
    if (turn < 20) return true;
    RECT client{};
    GetClientRect(Saver(), &client);
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);
    EXPECT_EQ(Title(Saver()), "Screen Saver");
    EXPECT_EQ(FindWindowA("WindowsScreenSaverClass", "Screen Saver"), Saver());
    EXPECT_EQ(GetForegroundWindow(), Saver());
    EXPECT_FALSE(emu::CursorVisible());
    EXPECT_EQ(referencePoint.x, 400);
    EXPECT_EQ(referencePoint.y, 300);
    EXPECT_GT(timerMark, 0);
    checked = true;
    emu::InjectKey(VK_SPACE);
    return false;
  });
  EXPECT_TRUE(checked);
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(IsWindow(Saver()));
  EXPECT_EQ(gdi::LiveObjectCount(), 0) << "everything the scene made is given back";
}

TEST_F(SaverWindowTest, WithThePasswordOnTheVerifierIsLoadedAroundTheRunOnly) {
  SetPasswordSwitch(1);
  int result = Run(nullptr, [&](int turn) {
    EXPECT_TRUE(emu::ScreenSaverRunning());
    EXPECT_EQ(emu::ComponentLoadCount(kVerifierName), 1);
    // Returning false on the same turn only stops the steps; the key then leads to the prompt,
    // whose acceptance ends the run.
    if (turn == 5) emu::InjectKey(VK_SPACE);
    return turn < 5;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(prompt.prompts, 1);
  EXPECT_FALSE(emu::ScreenSaverRunning());
  EXPECT_EQ(emu::ComponentLoadCount(kVerifierName), 0);
}

TEST_F(SaverWindowTest, ASecondFullScreenStartBringsTheRunningSaverForwardAndMakesNothing) {
  // With the switch on, reading the setting would load the verifier and tell the system, which the
  // zeros below rule out.
  SetPasswordSwitch(1);
  // The same class and title as the saver's own window, which is how the second start finds it.
  emu::AddForeignWindow(kOtherSaver, RECT{0, 0, 800, 600}, "WindowsScreenSaverClass", "Screen Saver");
  EXPECT_EQ(RunSaver(nullptr), 0);
  EXPECT_EQ(Saver(), nullptr);
  EXPECT_EQ(GetForegroundWindow(), reinterpret_cast<HWND>(UINT_PTR(kOtherSaver)));
  EXPECT_EQ(emu::ComponentLoadCount(kVerifierName), 0);
  EXPECT_EQ(emu::ScreenSaverRunningSwitches(), 0) << "the password setting is not even read";
}

TEST_F(SaverWindowTest, WhenNoWindowIsMadeTheRunEndsAtOnceWithMinusOneAndTheVerifierIsUnloaded) {
  SetPasswordSwitch(1);
  // The last pixel of the 800 x 600 screen. With the cursor there the run makes no window, though
  // the verifier setting is on.
  emu::SetCursorPosition(799, 599);
  EXPECT_EQ(RunSaver(nullptr), -1);
  EXPECT_EQ(Saver(), nullptr);
  EXPECT_EQ(emu::ComponentLoadCount(kVerifierName), 0);
  EXPECT_FALSE(emu::ScreenSaverRunning());
}

TEST_F(SaverWindowTest, ThePreviewFillsItsParentIgnoresInputForwardsHelpAndEndsWithItsParent) {
  // The password is on to show that a preview pays no heed to it.
  SetPasswordSwitch(1);
  HWND parent = PreviewParent();
  int result = Run(parent, [&](int turn) {
    EXPECT_EQ(emu::ComponentLoadCount(kVerifierName), 0);
    switch (turn) {
      // The input is queued on this turn and its effect checked on the next, after the loop has
      // had the chance to dispatch it.
      case 0:
        emu::InjectKey(VK_SPACE, false, Saver());
        emu::InjectButton(emu::MouseButton::left, Saver());
        emu::InjectCursorMove(200, 200, Saver());
        return true;
      case 1: {
        EXPECT_TRUE(IsWindow(Saver()));
        EXPECT_TRUE(emu::CursorVisible());
        EXPECT_EQ(GetParent(Saver()), parent);
        EXPECT_EQ(Title(Saver()), "Preview");
        RECT client{};
        GetClientRect(Saver(), &client);
        EXPECT_EQ(client.right, 160);
        EXPECT_EQ(client.bottom, 120);
        // Help requests are answered 1 and posted on to the parent. The wParam sent as 0 arrives
        // as the parent's handle, while lParam arrives unchanged.
        EXPECT_EQ(SendMessageA(Saver(), WM_HELP, 0, 0x1234), 1);
        EXPECT_EQ(SendMessageA(Saver(), WM_CONTEXTMENU, 0, 0x5678), 1);
        std::vector<MSG> posted = emu::ForeignPostedMessages();
        EXPECT_EQ(posted.size(), 2u);
        for (const MSG& msg : posted) {
          EXPECT_EQ(msg.hwnd, parent);
          EXPECT_EQ(msg.wParam, reinterpret_cast<WPARAM>(parent));
        }
        if (posted.size() == 2) {
          EXPECT_EQ(posted[0].message, WM_HELP);
          EXPECT_EQ(posted[0].lParam, 0x1234);
          EXPECT_EQ(posted[1].message, WM_CONTEXTMENU);
          EXPECT_EQ(posted[1].lParam, 0x5678);
        }
        // The step closes nothing itself: losing the parent has to be enough to end the run.
        emu::RemoveForeignWindow(kPreviewParent);
        return false;
      }
    }
    return false;
  });
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(IsWindow(Saver()));
}

// A screen that grows or shrinks under the full-screen saver, and a host's
// window that grows under the preview: the window fills it again and the
// scene starts anew at the new size, drawing out to its edges.
TEST_F(SaverWindowTest, TheWindowFollowsTheScreenAndTheHostsWindowAndStartsANewSceneThere) {
  struct Case {
    const char* what;
    bool preview;
    RECT after;  // the screen, or the host's window on it
  } cases[] = {
      {"the screen grows", false, {0, 0, 1024, 768}},
      {"the screen shrinks", false, {0, 0, 640, 480}},
      {"the host's window grows", true, {100, 100, 420, 340}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const int width = c.after.right - c.after.left, height = c.after.bottom - c.after.top;
    bool drewAtTheEdge = false;
    int result = Run(c.preview ? PreviewParent() : nullptr, [&](int turn) {
      // The change comes while the loop is running, and the sizes are checked from the next turn
      // on.
      if (turn == 2) {
        if (c.preview)
          emu::MoveForeignWindow(kPreviewParent, c.after);
        else
          emu::ResizeScreen(width, height);
      }
      if (turn < 3) return true;
      RECT client{};
      GetClientRect(Saver(), &client);
      EXPECT_EQ(client.right, width);
      EXPECT_EQ(client.bottom, height);
      EXPECT_EQ(saverSettings.Width, width) << "no new scene";
      EXPECT_EQ(saverSettings.Height, height);
      // Any non-zero pixel in the last column will do. The scene may take many turns to reach it,
      // so the search is repeated on each turn until one is found.
      for (int y = 0; y < height && !drewAtTheEdge; ++y)
        drewAtTheEdge = emu::WindowPixelIndex(Saver(), width - 1, y) > 0;
      // The window is destroyed on success and on giving up alike, or RunSaver would never return.
      // The limit of 5000 turns is about 78 seconds of timer messages.
      if (drewAtTheEdge || turn > 5000) DestroyWindow(Saver());
      return !drewAtTheEdge && turn <= 5000;
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(drewAtTheEdge) << "nothing drawn in the last column";
  }
}

TEST_F(SaverWindowTest, TheTitleNeverChangesInEitherMode) {
  for (bool preview : {false, true}) {
    SCOPED_TRACE(preview ? "preview" : "full screen");
    SetUp();
    int result = Run(preview ? PreviewParent() : nullptr, [&](int) {
      std::string before = Title(Saver());
      // The default handling would store the new text, so the saver has to answer this message
      // itself, with 0.
      EXPECT_EQ(SendMessageA(Saver(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("changed")), 0);
      EXPECT_EQ(Title(Saver()), before);
      DestroyWindow(Saver());
      return false;
    });
    EXPECT_EQ(result, 0);
  }
}

TEST_F(SaverWindowTest, TheFullScreenSaverSwallowsTaskSwitchAndScreenSaveCommandsOnly) {
  int result = Run(nullptr, [&](int) {
    // An answer of 0 alone could also come from the default handling; the window still being there
    // shows that nothing was closed.
    for (WPARAM command : {SC_NEXTWINDOW, SC_PREVWINDOW, SC_SCREENSAVE})
      EXPECT_EQ(SendMessageA(Saver(), WM_SYSCOMMAND, command, 0), 0);
    EXPECT_TRUE(IsWindow(Saver()));
    SendMessageA(Saver(), WM_SYSCOMMAND, SC_CLOSE, 0);  // reaches the platform default, which closes
    EXPECT_FALSE(IsWindow(Saver()));
    return false;
  });
  EXPECT_EQ(result, 0);
}

TEST_F(SaverWindowTest, OnceClosingIsAllowedTimerMessagesNoLongerDraw) {
  Run(nullptr, [&](int turn) {
    if (turn == 0) {
      // Set by hand in place of an accepted prompt, leaving the window open so that its behaviour
      // in this state can be watched.
      closeAllowed = 1;
      std::uint16_t colorIndex = sceneState.colorIndex;
      EXPECT_EQ(SendMessageA(Saver(), WM_TIMER, 0, 0), 0);
      EXPECT_EQ(sceneState.colorIndex, colorIndex);
      // The next turn checks the same with real timer messages instead of a sent one.
      return true;
    }
    std::uint16_t colorIndex = sceneState.colorIndex;
    // Long enough for about six timer messages, each of which would have moved the colours on.
    emu::PumpMessagesFor(100);
    EXPECT_EQ(sceneState.colorIndex, colorIndex);
    // Shows the cursor first, so that a paint which still hid it would be noticed.
    SetCursor(emu::ArrowCursor());
    SendMessageA(Saver(), WM_PAINT, 0, 0);
    EXPECT_TRUE(emu::CursorVisible()) << "a paint no longer hides the cursor";
    emu::InjectKey(VK_SPACE, false, Saver());
    emu::PumpMessages();
    EXPECT_TRUE(IsWindow(Saver())) << "input gets the platform default";
    PostMessageA(Saver(), WM_CLOSE, 0, 0);
    return false;
  });
  EXPECT_FALSE(IsWindow(Saver()));
}

TEST_F(SaverWindowTest, AnInputMethodAlreadyLoadedIsDetachedForTheRunAndGivenBack) {
  struct Call {
    HWND window;
    HIMC context;
  };
  // Static because the function below is passed as a plain pointer and cannot capture; cleared
  // because it would outlast a repeated run of the test.
  static std::vector<Call> calls;
  calls.clear();
  static const HIMC kOwnContext = reinterpret_cast<HIMC>(UINT_PTR(0x77));
  auto associate = +[](HWND window, HIMC context) -> HIMC {
    calls.push_back({window, context});
    // The first call hands out the context that was attached before. The saver has to keep it,
    // since the test expects it back in the second call.
    return calls.size() == 1 ? kOwnContext : nullptr;
  };
  auto addInputMethod = [&] {
    emu::AddComponent("IMM32.DLL",
                      {emu::Export("ImmAssociateContext", static_cast<ImmAssociateContextProc>(associate))});
  };
  // The component is available but nobody has loaded it, and the saver must leave it so.
  addInputMethod();
  Run(nullptr, [&](int) {
    DestroyWindow(Saver());
    return false;
  });
  EXPECT_TRUE(calls.empty()) << "not loaded: never used, never loaded for this";
  EXPECT_EQ(emu::ComponentLoadCount("IMM32.DLL"), 0);

  // A new process, so the component has to be added again before it can be loaded.
  SetUp();
  addInputMethod();
  // Stands for a program that already uses the input method; only then should the saver detach it.
  HMODULE loaded = LoadLibraryA("IMM32.DLL");
  HWND saver = nullptr;
  Run(nullptr, [&](int) {
    saver = Saver();
    DestroyWindow(Saver());
    return false;
  });
  // One call to detach with a null context and one to give back, both for the saver's window.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].window, saver);
  EXPECT_EQ(calls[0].context, nullptr);
  EXPECT_EQ(calls[1].window, saver);
  EXPECT_EQ(calls[1].context, kOwnContext);
  // Gives back the test's own load, made before the run.
  FreeLibrary(loaded);
}
