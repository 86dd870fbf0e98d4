/*
 * Drives the scene window procedure through the emulated platform's own messages and checks what
 * it leaves in the shared globals, the timers and the graphics objects. A visible window goes
 * through creation, a first erasure that starts the scene and its timer, timer messages that draw,
 * and destruction that gives the resources back. Tests that need a stage on its own keep the
 * window hidden and send that message themselves. The scene globals belong to the process, so a
 * test that makes a second window has to call ResetSaverValues between the two.
 */
#include <gtest/gtest.h>

#include <vector>

#include "settings/settings_store.h"
#include "tests/support/host_saver_fixture.h"
#include "tests/support/temp_home.h"

using namespace win;

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// Copies the points out, because the next erasure writes a new polygon into the same sceneState
// and a pointer kept from before would compare the new scene with itself.
std::vector<POINT> ScenePolygon() { return {sceneState.points, sceneState.points + sceneState.vertexCount}; }

bool SamePoints(const std::vector<POINT>& a, const std::vector<POINT>& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](POINT p, POINT q) { return p.x == q.x && p.y == q.y; });
}

}  // namespace

// A window whose own procedure is the scene driver, as a popup over the screen
// or a child of a small parent.
class SceneDriverTest : public testing::Test {
 protected:
  void SetUp() override {
    StartNewSaverProcess();
    // Counted before a window exists, so that a later return to this number means the window's
    // context and palette are both gone.
    baseObjects = gdi::LiveObjectCount();
    WNDCLASSA driverClass{};
    // CS_OWNDC gives the window one context for its whole life. The test that compares the
    // palette's context with GetDC(window) depends on that.
    driverClass.style = CS_OWNDC;
    driverClass.lpfnWndProc = SceneWindowProc;
    driverClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    driverClass.lpszClassName = "SceneDriverTest";
    RegisterClassA(&driverClass);
  }

  // The IsWindow checks cover windows that were refused, never made or already destroyed by the
  // test.
  void TearDown() override {
    if (IsWindow(window)) DestroyWindow(window);
    if (IsWindow(parent)) DestroyWindow(parent);
    emu::UseRealClock();
  }

  // Gives null when the window procedure refuses creation. For a visible window the pump also
  // delivers the first erasure, so the scene has already started on return; passing 0 as the style
  // leaves the window hidden and the scene unstarted.
  HWND MakePopup(DWORD style = WS_VISIBLE) {
    window = CreateWindowExA(0, "SceneDriverTest", "", WS_POPUP | style, 0, 0, kScreenWidth, kScreenHeight,
                             nullptr, nullptr, nullptr, nullptr);
    emu::PumpMessages();
    return window;
  }

  HWND MakeChild() {
    WNDCLASSA parentClass{};
    parentClass.lpfnWndProc = DefWindowProcA;
    parentClass.lpszClassName = "SceneDriverParent";
    // A second call within one test registers the same name again. The result is not checked, as
    // the class from the first call still serves.
    RegisterClassA(&parentClass);
    parent = CreateWindowExA(0, "SceneDriverParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 160, 120, nullptr,
                             nullptr, nullptr, nullptr);
    window = CreateWindowExA(0, "SceneDriverTest", "", WS_CHILD | WS_VISIBLE, 0, 0, 160, 120, parent, nullptr,
                             nullptr, nullptr);
    emu::PumpMessages();
    return window;
  }

  // TRUE asks for the background to be erased as well; without it a repaint would not send the
  // message that starts a new scene.
  void Erase() {
    InvalidateRect(window, nullptr, TRUE);
    emu::PumpMessages();
  }

  bool AllBlack() {
    for (const gdi::Rgb& pixel : emu::WindowPixels(window))
      if (pixel.r || pixel.g || pixel.b) return false;
    return true;
  }

  int baseObjects = 0;
  HWND window = nullptr;
  HWND parent = nullptr;
};

TEST_F(SceneDriverTest, AWindowIsRefusedWhenTheCursorRestsInTheLast30ColumnsAndRowsOfTheScreen) {
  struct Case {
    int x, y;
    bool refused;
  };
  // The limits are 640 - 30 = 610 and 480 - 30 = 450. The point 610, 450 is refused, while 609,
  // 450 and 610, 449 each miss by one pixel on one axis, so both coordinates must lie in the
  // corner.
  const Case cases[] = {{kScreenWidth - 30, kScreenHeight - 30, true},
                        {kScreenWidth - 31, kScreenHeight - 30, false},
                        {kScreenWidth - 30, kScreenHeight - 31, false},
                        {kScreenWidth - 1, kScreenHeight - 1, true},
                        {0, 0, false},
                        {kScreenWidth - 1, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    ResetSaverValues();  // one saver window per process
    emu::SetCursorPosition(c.x, c.y);
    EXPECT_EQ(MakePopup() == nullptr, c.refused);
    if (window) DestroyWindow(window);
  }
}

TEST_F(SceneDriverTest, TheCornerIsTheScreensAlsoForAPreviewChild) {
  // The point 630, 470 is far outside the 160 by 120 child, so a refusal here can come only from
  // the screen's corner.
  emu::SetCursorPosition(kScreenWidth - 10, kScreenHeight - 10);
  EXPECT_EQ(MakeChild(), nullptr);
  // The refused child leaves its parent standing, and the next MakeChild overwrites the handle, so
  // the parent has to go first.
  DestroyWindow(parent);
  ResetSaverValues();
  emu::SetCursorPosition(155, 115);  // the child's own bottom-right corner
  EXPECT_NE(MakeChild(), nullptr);
}

TEST_F(SceneDriverTest, ARefusedWindowReleasesNothingAndLeavesNoTimer) {
  emu::SetCursorPosition(kScreenWidth - 1, kScreenHeight - 1);
  ASSERT_EQ(MakePopup(), nullptr);
  EXPECT_EQ(timerMark, 0);
  EXPECT_EQ(paletteReady, 0);
  EXPECT_EQ(emu::TimerCount(), 0);
  EXPECT_EQ(gdi::LiveObjectCount(), baseObjects);
}

TEST_F(SceneDriverTest, TheFirstErasureStartsABlackSceneFromTheSettingsWithItsTimer) {
  TempHome home;
  // Written before the window is made, since the scene takes its vertex count from the settings
  // when it starts.
  WritePrivateProfileStringA("Screen Saver.Quellix", "Vertices", "7", "control.ini");
  MakePopup();
  EXPECT_EQ(sceneWindow, window);
  EXPECT_EQ(saverSettings.Width, kScreenWidth);
  EXPECT_EQ(saverSettings.Height, kScreenHeight);
  EXPECT_EQ(sceneState.vertexCount, 7);
  EXPECT_EQ(paletteReady, 1);
  EXPECT_NE(timerMark, 0);
  EXPECT_EQ(emu::TimerCount(), 1);
  // Checked before more time is pumped: the erasure itself leaves black, and the drawing comes
  // with the timer messages that follow.
  EXPECT_TRUE(AllBlack());
  emu::PumpMessagesFor(200);
  EXPECT_FALSE(AllBlack());
}

TEST_F(SceneDriverTest, EveryErasureStartsANewSceneSeededFromTheTickWithTheSamePaletteAndOneTimer) {
  MakePopup();
  std::vector<POINT> first = ScenePolygon();
  PaletteState* palette = sceneState.scenePalette;
  ASSERT_NE(palette, nullptr);
  emu::PumpMessagesFor(200);

  // The seed is the tick count's low 16 bits.
  emu::AdvanceTicks(65536 - 200);
  // The 200 ms already pumped and these 65336 add up to 65536, so the low 16 bits are those of the
  // first erasure and the same polygon returns. One tick more changes the seed and with it the
  // polygon.
  Erase();
  EXPECT_TRUE(AllBlack());
  EXPECT_TRUE(SamePoints(ScenePolygon(), first));
  EXPECT_EQ(sceneState.scenePalette, palette);
  emu::AdvanceTicks(1);
  Erase();
  EXPECT_FALSE(SamePoints(ScenePolygon(), first));
  EXPECT_EQ(sceneState.scenePalette, palette);

  // One timer: eight timer messages in 125 ms at the 15.625 ms resolution, five steps each.
  EXPECT_EQ(emu::TimerCount(), 1);
  // A new scene stands at 1, so eight messages of five steps give 1 + 40 = 41. A timer left over
  // from one of the two earlier erasures would push the index further.
  EXPECT_EQ(sceneState.colorIndex, 1);
  emu::PumpMessagesFor(125);
  EXPECT_EQ(sceneState.colorIndex, 41);
}

TEST_F(SceneDriverTest, EveryTimerMessageRunsFiveStepsWhateverItsId) {
  MakePopup();
  for (UINT_PTR id : {UINT_PTR(0), UINT_PTR(1), UINT_PTR(0xBEEF)}) {
    std::uint16_t before = sceneState.colorIndex;
    EXPECT_EQ(SendMessageA(window, WM_TIMER, id, 0), 0);
    EXPECT_EQ(sceneState.colorIndex, before + 5) << id;
  }
}

TEST_F(SceneDriverTest, ATimerMessageBeforeTheFirstErasureFindsNoScene) {
  MakePopup(0);  // not shown: nothing erased yet
  SendMessageA(window, WM_TIMER, 0, 0);
  EXPECT_EQ(paletteReady, 0);
  // The message normally carries a device context in its first parameter. With 0 there, the scene
  // has to get its context from the window.
  SendMessageA(window, WM_ERASEBKGND, 0, 0);
  ASSERT_NE(sceneState.scenePalette, nullptr);
  EXPECT_EQ(sceneState.scenePalette->dc, GetDC(window)) << "the palette lives in the window's own context";
}

TEST_F(SceneDriverTest, DestructionStopsTheTimerAndGivesBackThePaletteAndTheContext) {
  MakePopup();
  emu::PumpMessagesFor(100);
  // Makes sure there is something to release; otherwise the equal count at the end would prove
  // nothing.
  ASSERT_GT(gdi::LiveObjectCount(), baseObjects);
  DestroyWindow(window);
  EXPECT_EQ(paletteReady, 0);
  EXPECT_EQ(emu::TimerCount(), 0);
  EXPECT_EQ(gdi::LiveObjectCount(), baseObjects);
}

TEST_F(SceneDriverTest, DestructionBeforeAnyErasureTearsNothingDown) {
  MakePopup(0);
  DestroyWindow(window);
  EXPECT_EQ(paletteReady, 0);
  EXPECT_EQ(gdi::LiveObjectCount(), baseObjects);
}
