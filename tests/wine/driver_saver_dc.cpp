// The saver window's drawing context: the palette device's, shown in the
// window through the system palette, so that palette changes reach a display
// without a palette. Every other context measures like the platform's.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/gdi/device.h"
#include "platform/win32.h"
#include "platform/windows/saver_surface.h"
#include "platform/windows/testing.h"
#include "tests/wine/test_windows.h"

namespace {

using testwindows::kPatience;
using testwindows::MakeWindow;

// Draws into a window of class WindowsScreenSaverClass, for which GetDC gives the palette device's
// context, and compares the real screen with what that device's surface holds. The SaverDC fixture
// selects a palette of red animated entries and a brush that names entry 0. Tests then draw or
// change the palette and pump messages until a presentation, which comes later than the drawing,
// has brought the result to the screen. Checks therefore wait for an expected pixel or the whole
// picture before they read further pixels.
constexpr std::uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF;

// DrawEveryEntry lays these out 16 to a row: 14 full rows and one of 11 cells.
constexpr int kEntries = 235;

// Splits 0xRRGGBB into its bytes. PC_RESERVED marks the entry as one that AnimatePalette may
// change; without it the recolouring would pass the entry by.
win::PALETTEENTRY Animated(std::uint32_t rgb) {
  return {win::BYTE(rgb >> 16), win::BYTE(rgb >> 8), win::BYTE(rgb), win::PC_RESERVED};
}

// A different colour for each entry, and another set for each seed.
std::uint32_t Shade(int entry, int seed) {
  // Entry 1 with seed 0 gives red 7, green 254 and blue 13, or 0x07FE0D. For one seed the green
  // part alone already differs between any two of the 235 entries.
  return std::uint32_t((entry * 7 + seed) & 0xFF) << 16 |
         std::uint32_t((255 - entry + seed * 3) & 0xFF) << 8 | std::uint32_t((entry * 13 + seed * 5) & 0xFF);
}

// A palette of animated entries, all of one colour.
win::HPALETTE AnimatedPalette(int entries, std::uint32_t rgb) {
  // LOGPALETTE already holds one entry, so only the others are added to its size.
  std::vector<std::uint8_t> block(sizeof(win::LOGPALETTE) + (entries - 1) * sizeof(win::PALETTEENTRY));
  auto* palette = reinterpret_cast<win::LOGPALETTE*>(block.data());
  palette->palVersion = 0x300;
  palette->palNumEntries = static_cast<win::WORD>(entries);
  for (int i = 0; i < entries; ++i) palette->palPalEntry[i] = Animated(rgb);
  return win::CreatePalette(palette);
}

// The colours the surface and the system palette give, 0x00RRGGBB row by row.
std::vector<std::uint32_t> ColoursOf(gdi::Surface& surface) {
  // The result has the form of the pixels that ReadScreen returns, so the two can be compared as
  // whole vectors.
  std::vector<gdi::Rgb> rgb;
  gdi::SurfaceToRgb(surface, rgb);
  std::vector<std::uint32_t> colours;
  colours.reserve(rgb.size());
  for (const gdi::Rgb& c : rgb) colours.push_back(std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b);
  return colours;
}

// Gives a test one saver window, its context, a palette and a brush. Because the brush names a
// palette entry and not a colour, what it draws changes colour with the palette.
class SaverDC : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    testwindows::RegisterTestClass("WindowsScreenSaverClass", win::BLACK_BRUSH);
    testwindows::RegisterTestClass("QuellixTestPlain", win::WHITE_BRUSH);
  }

  void SetUp() override {
    // Counted before anything is made, so that TearDown can tell whether everything made since is
    // gone.
    objectsBefore = gdi::LiveObjectCount();
    window = MakeWindow("WindowsScreenSaverClass", kWidth, kHeight);
    ASSERT_NE(window, nullptr);
    dc = win::GetDC(window);
    ASSERT_NE(dc, nullptr);
    palette = AnimatedPalette(kEntries, kRed);
    previousPalette = win::SelectPalette(dc, palette, win::FALSE);
    win::RealizePalette(dc);
    brush = win::CreateSolidBrush(win::PALETTEINDEX(0));
    previousBrush = win::SelectObject(dc, brush);
  }

  void TearDown() override {
    // The earlier brush and palette go back first, since an object must not be deleted while a
    // context has it selected.
    win::SelectObject(dc, previousBrush);
    win::DeleteObject(brush);
    win::SelectPalette(dc, previousPalette, win::FALSE);
    win::DeleteObject(palette);
    win::ReleaseDC(window, dc);
    win::DestroyWindow(window);
    EXPECT_EQ(gdi::LiveObjectCount(), objectsBefore);  // the saver's context went with its window
  }

  // Asks for the window's place on the screen at each call and reads a rectangle of one pixel,
  // whose right and bottom edges are exclusive.
  std::uint32_t ShownPixel(int x, int y) {
    const win::RECT client = wintest::ClientAreaOnScreen(window);
    return wintest::ReadScreen({client.left + x, client.top + y, client.left + x + 1, client.top + y + 1})
        .at(0);
  }

  bool WaitUntilShown(int x, int y, std::uint32_t rgb) {
    return wintest::PumpUntil([&] { return ShownPixel(x, y) == rgb; }, kPatience);
  }

  std::vector<std::uint32_t> ShownClient() {
    return wintest::ReadScreen(wintest::ClientAreaOnScreen(window));
  }

  // The window shows exactly the surface through the system palette, once
  // the next presentations have come; else the first pixel that differs.
  testing::AssertionResult ShowsTheSurface() {
    // Both pictures are taken anew at each turn and outlive the wait, so a failure reports the
    // last pair compared. The sizes are checked before the search, as the loop below indexes both.
    std::vector<std::uint32_t> expected, shown;
    if (wintest::PumpUntil(
            [&] {
              expected = ColoursOf(*windows::SaverSurface(window));
              return (shown = ShownClient()) == expected;
            },
            kPatience)) {
      return testing::AssertionSuccess();
    }
    if (shown.size() != expected.size())
      return testing::AssertionFailure() << shown.size() << " pixels shown";
    const int width = windows::SaverSurface(window)->width;
    // The search needs no bound: the sizes are equal and the pictures are not, so a differing
    // pixel exists. With a width of 157, index 200 is reported as 43, 1.
    std::size_t i = 0;
    while (shown[i] == expected[i]) ++i;
    return testing::AssertionFailure() << "at " << i % width << ", " << i / width << ": 0x" << std::hex
                                       << shown[i] << " shown, 0x" << expected[i] << " expected";
  }

  // Cells of every entry of the palette, then what the static entries give.
  void DrawEveryEntry() {
    for (int entry = 0; entry < kEntries; ++entry) {
      const win::HBRUSH cell = win::CreateSolidBrush(win::PALETTEINDEX(entry));
      win::SelectObject(dc, cell);
      // Entry 234 lands in column 10 of row 14, at 100, 84. The sixteenth column runs to 160, past
      // the width of 157, and is clipped there.
      win::PatBlt(dc, entry % 16 * 10, entry / 16 * 6, 10, 6, win::PATCOPY);
      // The fixture's brush is selected again before the cell's brush is deleted, and later
      // drawing finds it in place.
      win::SelectObject(dc, brush);
      win::DeleteObject(cell);
    }
    // The cells end at row 90, so this covers the left half of what lies below them. In the 60 by
    // 30 window it falls outside.
    win::PatBlt(dc, 0, 90, kWidth / 2, kHeight - 90, win::WHITENESS);
  }

  void RecolourEveryEntry(int seed) {
    std::vector<win::PALETTEENTRY> colours;
    for (int entry = 0; entry < kEntries; ++entry) colours.push_back(Animated(Shade(entry, seed)));
    // Changes only the palette and draws nothing. Shown pixels follow only if the presentation
    // also answers to palette changes.
    ASSERT_TRUE(win::AnimatePalette(palette, 0, kEntries, colours.data()));
  }

  // Waits for this many more presentations.
  bool WaitForPresentations(int count) {
    // The target is relative to the count so far, because that count runs on from one test to the
    // next.
    const int until = windows::PresentationCount() + count;
    return wintest::PumpUntil([&] { return windows::PresentationCount() >= until; }, kPatience);
  }

  // An odd width: rows of the surface are not those of a device-independent bitmap.
  static constexpr int kWidth = 157, kHeight = 101;
  int objectsBefore = 0;
  win::HWND window = nullptr;
  win::HDC dc = nullptr;
  win::HPALETTE palette = nullptr, previousPalette = nullptr;
  win::HBRUSH brush = nullptr;
  win::HGDIOBJ previousBrush = nullptr;
};

TEST_F(SaverDC, IsThePaletteDevicesOwnContextOfTheClientSize) {
  EXPECT_NE(win::GetDeviceCaps(dc, win::RASTERCAPS) & win::RC_PALETTE, 0);
  EXPECT_EQ(win::GetDeviceCaps(dc, win::SIZEPALETTE), 256);
  EXPECT_EQ(win::GetDeviceCaps(dc, win::HORZRES), kWidth);
  EXPECT_EQ(win::GetDeviceCaps(dc, win::VERTRES), kHeight);
  EXPECT_EQ(win::ReleaseDC(window, dc), 1);
  // Releasing does not end the context, as it belongs to the window: the next GetDC gives the same
  // handle.
  EXPECT_EQ(win::GetDC(window), dc);  // the same context, with its palette still selected
}

TEST_F(SaverDC, OtherContextsMeasureTheScreenAsThePlatformDoes) {
  for (win::HWND other : {win::GetDesktopWindow(), MakeWindow("QuellixTestPlain", 50, 40)}) {
    const win::HDC otherDC = win::GetDC(other);
    ASSERT_NE(otherDC, nullptr);
    EXPECT_NE(otherDC, dc);
    // Such a context reports the whole screen, even for the window of 50 by 40.
    EXPECT_EQ(win::GetDeviceCaps(otherDC, win::HORZRES), win::GetSystemMetrics(win::SM_CXSCREEN));
    EXPECT_EQ(win::GetDeviceCaps(otherDC, win::VERTRES), win::GetSystemMetrics(win::SM_CYSCREEN));
    EXPECT_EQ(win::GetDeviceCaps(otherDC, win::RASTERCAPS) & win::RC_PALETTE, 0);  // a true-colour display
    EXPECT_EQ(win::ReleaseDC(other, otherDC), 1);
    // The desktop window is not the test's own, so only the second window is destroyed.
    if (other != win::GetDesktopWindow()) win::DestroyWindow(other);
  }
}

TEST_F(SaverDC, DrawingIsShownAndAPaletteChangeRecoloursItWithoutRedrawing) {
  // Covers columns 10 to 39 and rows 20 to 89. The corners below are the last pixels inside and
  // the first ones outside.
  ASSERT_TRUE(win::PatBlt(dc, 10, 20, 30, 70, win::PATCOPY));
  ASSERT_TRUE(WaitUntilShown(10, 20, kRed));
  const struct {
    int x, y;
    std::uint32_t before;
  } corners[] = {{10, 89, kRed}, {39, 89, kRed}, {40, 89, kBlack}, {10, 90, kBlack}, {9, 20, kBlack}};
  for (const auto& corner : corners) EXPECT_EQ(ShownPixel(corner.x, corner.y), corner.before);

  const win::PALETTEENTRY blue = {0, 0, 255, win::PC_RESERVED};
  // Only entry 0 changes and nothing is drawn, so blue can reach the screen through the palette
  // alone.
  ASSERT_TRUE(win::AnimatePalette(palette, 0, 1, &blue));
  EXPECT_TRUE(WaitUntilShown(39, 89, kBlue));
  EXPECT_EQ(ShownPixel(40, 89), kBlack);
}

TEST_F(SaverDC, UncoveredWindowIsShownAgain) {
  ASSERT_TRUE(win::PatBlt(dc, 0, 0, kWidth, kHeight, win::PATCOPY));
  ASSERT_TRUE(WaitUntilShown(kWidth - 1, kHeight - 1, kRed));
  // Paints over the window on the screen and leaves the surface as it was, so the red that returns
  // must come from the surface.
  wintest::PaintPlatformColor(window, kWhite);
  ASSERT_TRUE(WaitUntilShown(kWidth - 1, kHeight - 1, kWhite));
  win::InvalidateRect(window, nullptr, win::TRUE);
  EXPECT_TRUE(WaitUntilShown(kWidth - 1, kHeight - 1, kRed));
}

TEST_F(SaverDC, FollowsTheWindowsSize) {
  wintest::ResizeWindow(window, 203, 150);
  // The context was fetched before the resize, so it has to follow the window without a new GetDC.
  EXPECT_EQ(win::GetDeviceCaps(dc, win::HORZRES), 203);
  EXPECT_EQ(win::GetDeviceCaps(dc, win::VERTRES), 150);
  // Ends exactly at the new size, 190 + 13 = 203 and 140 + 10 = 150, so the pixel waited for is
  // the last one.
  ASSERT_TRUE(win::PatBlt(dc, 190, 140, 13, 10, win::PATCOPY));
  EXPECT_TRUE(WaitUntilShown(202, 149, kRed));
  EXPECT_EQ(ShownPixel(189, 149), kBlack);
  for (const auto& [width, height] : {std::pair{60, 30}, std::pair{kWidth, kHeight}}) {
    wintest::ResizeWindow(window, width, height);
    EXPECT_EQ(win::GetDeviceCaps(dc, win::HORZRES), width);
    // The width serves as the seed, so the two sizes get different colours and a picture left from
    // the first cannot pass for the second.
    RecolourEveryEntry(width);
    DrawEveryEntry();
    EXPECT_TRUE(ShowsTheSurface()) << width << "x" << height;
  }
}

TEST_F(SaverDC, ShowsExactlyTheSurfacesColoursAfterDrawingAndAfterAPaletteChangeAlone) {
  RecolourEveryEntry(0);
  DrawEveryEntry();
  EXPECT_TRUE(ShowsTheSurface()) << "the whole picture";
  RecolourEveryEntry(1);
  EXPECT_TRUE(ShowsTheSurface()) << "after a palette change alone";
  // Three rows from 40 and then row 97: two separate changes, with untouched rows between them
  // that must stay right.
  win::PatBlt(dc, 3, 40, 120, 3, win::PATCOPY);
  win::PatBlt(dc, 0, 97, kWidth, 1, win::BLACKNESS);
  EXPECT_TRUE(ShowsTheSurface()) << "after drawing into four rows";
}

// Only what was drawn is copied, also where it drew the colour shown
// already: what was painted over behind the presentation's back stays
// everywhere else, in the rows drawn into too.
TEST_F(SaverDC, CopiesOnlyWhatWasDrawn) {
  ASSERT_TRUE(win::PatBlt(dc, 0, 0, kWidth, kHeight, win::PATCOPY));
  ASSERT_TRUE(ShowsTheSurface());
  wintest::PaintPlatformColor(window, kWhite);  // behind the presentation's back
  ASSERT_TRUE(win::PatBlt(dc, 20, 50, 40, 2, win::BLACKNESS));
  ASSERT_TRUE(WaitUntilShown(59, 51, kBlack));
  EXPECT_EQ(ShownPixel(20, 50), kBlack);
  ASSERT_TRUE(win::PatBlt(dc, 0, 60, 1, 1, win::PATCOPY));  // red over red, in a later frame
  ASSERT_TRUE(WaitUntilShown(0, 60, kRed));
  const struct {
    int x, y;
  } untouched[] = {{kWidth / 2, 0},  {kWidth / 2, 49}, {19, 50}, {60, 51}, {kWidth / 2, 50},
                   {kWidth / 2, 52}, {1, 60},          {0, 59},  {0, 61},  {kWidth - 1, kHeight - 1}};
  for (const auto& pixel : untouched)
    EXPECT_EQ(ShownPixel(pixel.x, pixel.y), kWhite) << pixel.x << ", " << pixel.y;
}

// Palette steps are shown at the display's rate (60 Hz on Xvfb), so that none
// is lost; the drawing alone at most 30 times a second.
TEST_F(SaverDC, ShowsPaletteStepsAtTheDisplaysRateAndTheDrawingAloneAtThirtyFramesASecond) {
  const struct {
    const char* changes;
    bool palette;
    int most;  // frames in a second
  } cases[] = {{"palette steps and drawing", true, 61}, {"drawing alone", false, 31}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.changes);
    ASSERT_TRUE(WaitForPresentations(1));
    const int before = windows::PresentationCount();
    const win::DWORD start = win::GetTickCount();
    int changes = 0;
    // Something new to show at every turn, many times a frame also under load.
    while (win::GetTickCount() - start < 1000) {
      ++changes;
      const win::PALETTEENTRY colour = Animated(Shade(changes % kEntries, changes));
      if (c.palette) win::AnimatePalette(palette, 0, 1, &colour);
      win::PatBlt(dc, changes % kWidth, 0, 1, kHeight, win::PATCOPY);
      win::MSG msg;
      while (win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE)) win::DispatchMessageA(&msg);
      win::Sleep(0);
    }
    const int shown = windows::PresentationCount() - before;
    EXPECT_LE(shown, c.most);
    EXPECT_GT(shown, 0);
    EXPECT_GT(changes, 2 * c.most) << "too few changes to show the limit";
  }
}

// A minute of the saver full screen, and a full-screen saver window of this
// process drawn into and recoloured all the while: after it, neither holds
// more than after its first seconds.
TEST_F(SaverDC, NeitherGdiObjectsNorMemoryGrowOverAMinute) {
  const int width = win::GetSystemMetrics(win::SM_CXSCREEN), height = win::GetSystemMetrics(win::SM_CYSCREEN);
  wintest::ResizeWindow(window, width, height);
  std::optional<wintest::Process> saver;
  ASSERT_NE(testwindows::StartFullScreenSaver(saver, std::filesystem::temp_directory_path().string()),
            nullptr);
  struct Held {
    int gdiObjects;
    std::size_t ownBytes, saverBytes;
  };
  // One reading of all three figures, used for the baseline and again at the end.
  const auto held = [&] {
    return Held{wintest::PlatformGdiObjectCount(), wintest::OwnPrivateBytes(), saver->PrivateBytes()};
  };
  std::optional<Held> first;
  const win::DWORD start = win::GetTickCount();
  for (int step = 0; win::GetTickCount() - start < 60000; ++step) {
    // The baseline waits 5 seconds, so that what is set up at the start does not count as growth.
    if (!first && win::GetTickCount() - start >= 5000) first = held();
    RecolourEveryEntry(step);
    // A band of 7 rows moves down by one row a step and starts again at the top after the last
    // row.
    win::PatBlt(dc, 0, step % height, width, 7, win::PATCOPY);
    win::MSG msg;
    while (win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE)) win::DispatchMessageA(&msg);
    win::Sleep(10);
  }
  const Held last = held();
  ASSERT_TRUE(first.has_value());
  // The saver must still be running, or its memory figure would say nothing about a minute's work.
  EXPECT_FALSE(saver->WaitForExit(0).has_value());
  // A count of zero would make the comparison below pass without having measured anything.
  EXPECT_GT(first->gdiObjects, 0);
  // Objects must match exactly, since even one lost at a step would add up to many; only memory is
  // given some slack.
  EXPECT_EQ(last.gdiObjects, first->gdiObjects);
  constexpr std::size_t kSlack = 512 * 1024;  // the platform's own caches, far below a frame's 3 MB
  EXPECT_LE(last.ownBytes, first->ownBytes + kSlack) << first->ownBytes;
  EXPECT_GT(first->saverBytes, 0u);
  EXPECT_LE(last.saverBytes, first->saverBytes + kSlack) << first->saverBytes;
  std::printf("held after 5 s / 60 s: %d / %d GDI objects, %zu / %zu bytes, saver %zu / %zu bytes\n",
              first->gdiObjects, last.gdiObjects, first->ownBytes, last.ownBytes, first->saverBytes,
              last.saverBytes);
}

TEST(ClassBackground, IsPaintedWithThePlatformsStockBrushOfThatName) {
  testwindows::RegisterTestClass("QuellixTestPlain", win::WHITE_BRUSH);  // the device's stock white brush
  win::HWND window = MakeWindow("QuellixTestPlain", 60, 50);
  ASSERT_NE(window, nullptr);
  const win::RECT client = wintest::ClientAreaOnScreen(window);
  EXPECT_TRUE(wintest::PumpUntil(
      [&] {
        // Reads the single pixel in the middle of the 60 by 50 client area, which nothing but the
        // class background has painted.
        return wintest::ReadScreen({client.left + 30, client.top + 25, client.left + 31, client.top + 26})
                   .at(0) == kWhite;
      },
      kPatience));
  win::DestroyWindow(window);
}

}  // namespace
