/*
 * Checks when windows are erased and painted, where their drawing may land and how device contexts
 * are handed out and given back. Tests create or invalidate windows and pump, then look either at
 * messageLog through PaintingMessagesOf or at pixels of the emulated screen. The two window
 * classes tell their areas apart by colour: "Plain" erases to black and "Own" to white, and "Own"
 * also keeps one context per window. The context tests compare gdi::LiveObjectCount before and
 * after to find objects left over.
 */
#include "tests/unit/user_world.h"

namespace user_test {
namespace {

using Painting = World;

// Palette indexes, not colours. WindowPixelIndex gives -1 for a point outside the window, which
// neither of them can be mistaken for.
constexpr int kBlack = 0;
constexpr int kWhite = 255;

// WM_PAINT stands before WM_ERASEBKGND in the results because the erase is sent while the default
// procedure handles the paint.
std::vector<UINT> PaintingMessagesOf(HWND window) {
  std::vector<UINT> painting;
  for (UINT message : MessagesOf(window))
    if (message == WM_PAINT || message == WM_ERASEBKGND) painting.push_back(message);
  return painting;
}

TEST_F(Painting, TheClassBrushErasesEachWindowInItsOwnArea) {
  HWND white = Popup("Own", {10, 10, 60, 40});
  HWND black = Child("Plain", white, {5, 5, 15, 15});
  emu::PumpMessages();
  EXPECT_EQ(emu::WindowPixelIndex(white, 0, 0), kWhite);
  // The window is 60 - 10 = 50 wide and 40 - 10 = 30 high, so (49, 29) is its last pixel and x =
  // 50 is already outside.
  EXPECT_EQ(emu::WindowPixelIndex(white, 49, 29), kWhite);
  EXPECT_EQ(emu::WindowPixelIndex(black, 0, 0), kBlack);
  EXPECT_EQ(emu::WindowPixelIndex(white, 15, 15), kWhite);  // just beside the child
  EXPECT_EQ(emu::WindowPixelIndex(white, 50, 0), -1);       // outside
  std::optional<gdi::Rgb> pixel = emu::WindowPixel(white, 1, 1);
  ASSERT_TRUE(pixel);
  EXPECT_EQ(pixel->r + pixel->g + pixel->b, 3 * 255);
  std::vector<gdi::Rgb> pixels = emu::WindowPixels(black);
  ASSERT_EQ(pixels.size(), 100u);
  EXPECT_EQ(pixels[99].r, 0);
}

TEST_F(Painting, InvalidationPaintsAgainAndErasesOnlyWhenAsked) {
  HWND window = Popup("Plain", {0, 0, 50, 50});
  emu::PumpMessages();
  // A null rectangle means the whole client area. One that misses the 50 x 50 window is accepted,
  // yet leaves nothing to paint, so not even its erase flag has an effect.
  struct Case {
    const RECT* rect;
    BOOL erase;
    std::vector<UINT> expected;
  };
  const RECT inside{10, 10, 20, 20}, outside{60, 60, 70, 70};
  const Case cases[] = {
      {nullptr, TRUE, {WM_PAINT, WM_ERASEBKGND}},
      {&inside, FALSE, {WM_PAINT}},
      {&outside, TRUE, {}},
  };
  for (const Case& c : cases) {
    messageLog.clear();
    EXPECT_TRUE(InvalidateRect(window, c.rect, c.erase));
    emu::PumpMessages();
    EXPECT_EQ(PaintingMessagesOf(window), c.expected);
  }
}

TEST_F(Painting, AWindowThatLeavesPaintToItselfMustValidate) {
  HWND window = Popup("Plain", {0, 0, 50, 50});
  int paints = 0;
  answer = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_PAINT) return std::nullopt;
    // Returning 0 alone leaves the window invalid, and WM_PAINT is produced again. The default
    // procedure validates on the third call, which lets the pump come to an end.
    if (++paints == 3) DefWindowProcA(window, message, 0, 0);
    return 0;
  };
  emu::PumpMessages();
  EXPECT_EQ(paints, 3);  // the paint comes back until the window is valid
}

TEST_F(Painting, WindowsUncoveredBelowAVanishedOneAreErasedAgain) {
  struct Case {
    DWORD saverExStyle;
    RECT over;
    std::vector<UINT> expected;
  } cases[] = {
      {0, {10, 10, 40, 40}, {WM_PAINT, WM_ERASEBKGND}},
      {0, {300, 150, 320, 200}, {}},          // beside the saver's area
      {WS_EX_TOPMOST, {10, 10, 40, 40}, {}},  // the saver was above it
  };
  for (const Case& c : cases) {
    HWND saver = Popup("Plain", {0, 0, 200, 100}, c.saverExStyle);
    HWND over = Popup("Own", c.over);
    emu::PumpMessages();
    // The first paints of both windows are done by now, so what follows comes from the destruction
    // alone.
    messageLog.clear();
    DestroyWindow(over);
    emu::PumpMessages();
    EXPECT_EQ(PaintingMessagesOf(saver), c.expected);
    DestroyWindow(saver);
  }
}

TEST_F(Painting, OwnContextIsTheSameEveryTimeAndKeepsItsSelection) {
  HWND own = Popup("Own", {0, 0, 10, 10});
  HDC first = GetDC(own);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  HGDIOBJ original = SelectObject(first, brush);
  EXPECT_EQ(ReleaseDC(own, first), 1);
  HDC second = GetDC(own);
  EXPECT_EQ(second, first);
  // The brush is still selected although the context was released in between. Putting the original
  // back also frees the brush for DeleteObject, since a selected brush must not be deleted.
  EXPECT_EQ(SelectObject(second, original), brush);
  EXPECT_EQ(ReleaseDC(own, second), 1);
  DeleteObject(brush);

  HWND plain = Popup("Plain", {0, 0, 10, 10});
  // Taken before the two contexts exist. A second release of the same one and a release through
  // the wrong window both give 0; the latter leaves b held, so its proper release still succeeds
  // and brings the count back.
  int before = gdi::LiveObjectCount();
  HDC a = GetDC(plain), b = GetDC(plain);
  EXPECT_NE(a, b);
  EXPECT_EQ(ReleaseDC(plain, a), 1);
  EXPECT_EQ(ReleaseDC(plain, a), 0);
  EXPECT_EQ(ReleaseDC(own, b), 0);  // not that window's
  EXPECT_EQ(ReleaseDC(plain, b), 1);
  EXPECT_EQ(gdi::LiveObjectCount(), before);
}

TEST_F(Painting, AChildsContextDrawsOnlyInsideTheChildAndItsParent) {
  HWND parent = Popup("Plain", {20, 20, 120, 120});
  HWND child = Child("Plain", parent, {10, 10, 30, 30});
  HWND overhanging = Child("Plain", parent, {90, 90, 130, 130});
  emu::PumpMessages();
  for (HWND window : {child, overhanging}) {
    HDC dc = GetDC(window);
    // Far larger than any window here, so clipping alone decides what turns white.
    PatBlt(dc, -500, -500, 2000, 2000, WHITENESS);
    ReleaseDC(window, dc);
  }
  EXPECT_EQ(emu::WindowPixelIndex(parent, 10, 10), kWhite);
  EXPECT_EQ(emu::WindowPixelIndex(parent, 29, 29), kWhite);
  EXPECT_EQ(emu::WindowPixelIndex(parent, 9, 10), kBlack);
  EXPECT_EQ(emu::WindowPixelIndex(parent, 30, 30), kBlack);
  // The overhanging child runs from 90 to 130, but its parent ends at 100: pixel 99 is the last
  // one it can reach.
  EXPECT_EQ(emu::WindowPixelIndex(parent, 99, 99), kWhite);
  EXPECT_EQ(emu::WindowPixelIndex(parent, 89, 99), kBlack);
  HDC desktop = GetDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(desktop, HORZRES), 320);
  PatBlt(desktop, 0, 0, 1, 1, WHITENESS);
  int screenCorner = gdi::Pixels(emu::ScreenSurface())[0];
  EXPECT_EQ(screenCorner, kWhite);
  // Screen pixels are stored row by row, so this is (120, 120), the first point past the parent's
  // corner at 20 + 100. Without clipping to the parent the child would have covered it.
  EXPECT_EQ(gdi::Pixels(emu::ScreenSurface())[120 * 320 + 120], kBlack);  // just outside the parent
  EXPECT_EQ(ReleaseDC(nullptr, desktop), 1);
}

TEST_F(Painting, DestroyedWindowsGiveTheirContextsBack) {
  int before = gdi::LiveObjectCount();
  HWND own = Popup("Own", {0, 0, 10, 10});
  HWND plain = Popup("Plain", {0, 0, 10, 10});
  GetDC(own);
  GetDC(plain);  // never released
  DestroyWindow(own);
  DestroyWindow(plain);
  // Counted from before the windows were made, so both the kept context of "Own" and the one never
  // released must be gone.
  EXPECT_EQ(gdi::LiveObjectCount(), before);
}

TEST_F(Painting, DrawingAndPaletteChangesArePresented) {
  HWND window = Popup("Plain", {0, 0, 10, 10});
  emu::PumpMessages();
  int presented = emu::PresentationCount();
  EXPECT_GE(presented, 1);
  emu::PumpMessages();
  EXPECT_EQ(emu::PresentationCount(), presented);  // nothing new
  HDC dc = GetDC(window);
  PatBlt(dc, 0, 0, 5, 5, WHITENESS);
  ReleaseDC(window, dc);
  emu::PumpMessages();
  // The drawing brings one further presentation by the end of the pump, whereas the idle pump
  // before it brought none.
  EXPECT_EQ(emu::PresentationCount(), presented + 1);
  auto id = std::uint32_t(reinterpret_cast<UINT_PTR>(window));
  // Presentations are also counted by window, under the handle's value. It matches the total
  // because this is the one window here.
  EXPECT_EQ(emu::Headless()->Presentations(id), presented + 1);
}

}  // namespace
}  // namespace user_test
