// GoogleTest comes before Xlib, whose macros (None, Bool) clash with its names.
// clang-format off
#include <gtest/gtest.h>
#include "platform/emu/x11/presenter.h"
#include <X11/Xutil.h>
#include <algorithm>
#include <array>
#include <cstdlib>
#include "platform/emu/x11/x_window.h"
#include "tests/x11/animated_palette.h"
#include "tests/x11/screen_fixture.h"
#include "tests/x11/screen_image.h"
// clang-format on

namespace emu::x11 {
namespace {

using x11test::MakeSurface;
using x11test::ScreenOptions;
using x11test::SystemColors;

// Presents 8-bit surfaces in windows of a test X server and compares the screen, pixel by pixel,
// with what the surface and the system palette should give. Drawing through a surface DC leaves
// marks on the rows it touches; a presenter reads them to convert and put only what changed, and
// ClearMarks then ends the pass. Every window over a surface has to present before that single
// clear. The presenter's running pixel count and its last put rectangle show how much work a pass
// took. Each test runs once per PresentCase, which sets the screen's depth and whether the server
// offers shared memory.
struct PresentCase {
  int depth;
  bool sharedMemory;  // the server offers MIT-SHM
  const char* label;
};

// Compares the top left width x height pixels of the screen with the part of the surface that
// starts at the offset. The caller keeps offset plus size inside the surface, as nothing here
// checks it.
void ExpectShows(const x11test::ScreenImage& screen, gdi::Surface& surface, int offsetX, int offsetY,
                 const std::array<gdi::Rgb, 256>& palette, int width, int height) {
  int wrong = 0;
  const std::span<const std::uint8_t> pixels = gdi::Pixels(surface);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The surface holds palette indices, row after row. With a 400 wide surface and offset
      // 30,20, screen pixel 0,0 is compared with index 20 * 400 + 30 = 8030 of the pixels.
      gdi::Rgb want = palette[pixels[(y + offsetY) * surface.width + x + offsetX]];
      gdi::Rgb got = screen.Color(x, y);
      // A 16-bit screen cannot hold 8 bits of each channel, so colours are compared within the
      // tolerance that the image gives.
      int t = screen.Tolerance();
      bool close =
          std::abs(got.r - want.r) <= t && std::abs(got.g - want.g) <= t && std::abs(got.b - want.b) <= t;
      // The count goes up for every mismatch, but only the first three are described, so that a
      // wholly wrong screen does not flood the log.
      if (!close && ++wrong <= 3) {
        ADD_FAILURE() << "at " << x << "," << y << " shows " << int(got.r) << "," << int(got.g) << ","
                      << int(got.b) << " instead of " << int(want.r) << "," << int(want.g) << ","
                      << int(want.b);
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

class PresenterTest : public x11test::ScreenTest, public ::testing::WithParamInterface<PresentCase> {
 protected:
  // StartScreen comes first: the connection and the visual it sets up are needed for the window,
  // and the window's id for the presenter.
  void SetUp() override {
    ScreenOptions options;
    options.depth = GetParam().depth;
    if (!GetParam().sharedMemory) options.serverArguments = {"-extension", "MIT-SHM"};
    StartScreen(options);
    window = XWindow::CreateFullScreen(*connection, visual, {"Screen Saver", "PresenterTest"});
    presenter = std::make_unique<Presenter>(connection->display(), window->id(), visual);
    palette = std::make_unique<x11test::AnimatedPalette>();
  }
  // Takes things down in the reverse order of need: the presenter draws into the window by its id,
  // so it goes first, and the base class's teardown comes last.
  void TearDown() override {
    presenter.reset();
    window.reset();
    palette.reset();
    ScreenTest::TearDown();
  }
  // As the platform presents: every window over the surface, then the marks cleared.
  void Show(const Frame& frame) {
    // Present relies on the marks to know what was drawn, so they may be cleared only after it.
    presenter->Present(frame);
    gdi::ClearMarks(*frame.surface);
  }
  // Grabs the window anew at each call, so an image kept from before a change can be compared with
  // a later one.
  x11test::ScreenImage Screen(int width, int height) const {
    return x11test::ScreenImage(connection->display(), window->id(), width, height);
  }

  std::unique_ptr<XWindow> window;
  std::unique_ptr<Presenter> presenter;
  std::unique_ptr<x11test::AnimatedPalette> palette;
};

TEST_P(PresenterTest, ShowsTheSurfaceThroughTheSystemPalette) {
  gdi::Surface surface = MakeSurface(320, 240);
  presenter->Present({&surface, {0, 0, 320, 240}});
  // Asked only after a Present. Without the extension the presenter must still show the same
  // picture by its other way.
  EXPECT_EQ(presenter->usesSharedMemory(), GetParam().sharedMemory);
  EXPECT_EQ(visual.indexed, GetParam().depth == 8);
  int count = 0;
  Colormap* installed = XListInstalledColormaps(other, DefaultRootWindow(other), &count);
  // Both sides are booleans, so this also requires that on the TrueColor screens the visual's
  // colormap is not among the installed ones.
  EXPECT_EQ(visual.indexed, std::find(installed, installed + count, visual.colormap) != installed + count)
      << "the saver's palette is the screen's colormap";
  XFree(installed);
  ExpectShows(Screen(320, 240), surface, 0, 0, SystemColors(), 320, 240);
}

TEST_P(PresenterTest, APaletteChangeRecoloursThePixelsWithoutARedraw) {
  gdi::Surface surface = MakeSurface(320, 240);
  Frame frame{&surface, {0, 0, 320, 240}};
  Show(frame);
  x11test::ScreenImage before = Screen(320, 240);
  // A copy, taken before the animation moves the system palette on.
  auto first = SystemColors();

  palette->AnimateTo(40);
  // Nothing was drawn since the last pass, so only the new colours can make the frame count as
  // changed.
  ASSERT_TRUE(presenter->Changed(frame));
  Show(frame);
  x11test::ScreenImage after = Screen(320, 240);
  ExpectShows(after, surface, 0, 0, SystemColors(), 320, 240);
  // Guards the comparison above: had the palette stayed the same, a presenter that ignores palette
  // changes would pass too.
  EXPECT_NE(first[100].r, SystemColors()[100].r) << "the animation changed the colours";
  if (visual.indexed) {
    // On an indexed screen the colormap alone changes the colours, while on a TrueColor screen the
    // pixels themselves have to be converted again.
    EXPECT_EQ(before.Pixel(17, 9), after.Pixel(17, 9)) << "an indexed screen keeps its pixels";
  }
  EXPECT_FALSE(presenter->Changed(frame));
}

TEST_P(PresenterTest, ShowsTheWindowsPartOfALargerSurface) {
  gdi::Surface surface = MakeSurface(400, 300);
  // The area is left, top, right, bottom in the surface: 130 - 30 by 100 - 20 gives the 100 x 80
  // pixels compared, and surface pixel 30,20 lands in the window's corner.
  presenter->Present({&surface, {30, 20, 130, 100}});
  ExpectShows(Screen(100, 80), surface, 30, 20, SystemColors(), 100, 80);
}

// Per row, the columns [first, last) that a polygon drawn alone covers.
std::vector<gdi::RowMark> CoveredBy(const std::vector<win::POINT>& polygon, int width, int height) {
  gdi::Surface alone;
  gdi::ResizeSurface(alone, width, height);
  win::HDC dc = gdi::CreateSurfaceDC(&alone, {0, 0}, {0, 0, width, height});
  // The scan below takes nonzero pixels as drawn, so the outline needs a pen that differs from the
  // blank surface.
  win::SelectObject(dc, win::GetStockObject(win::WHITE_PEN));
  win::Polygon(dc, polygon.data(), int(polygon.size()));
  gdi::DeleteSurfaceDC(dc);
  // Starts each row as empty, with left beyond right. Pixels in columns 40 to 75 of a 320 wide row
  // turn {320, 0} into {40, 76}; a row without pixels keeps left >= right.
  std::vector<gdi::RowMark> covered(std::size_t(height), gdi::RowMark{width, 0});
  const std::span<const std::uint8_t> pixels = gdi::Pixels(alone);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (pixels[y * width + x] != 0) covered[y] = {std::min(covered[y].left, x), x + 1};
  return covered;
}

TEST_P(PresenterTest, PresentsAgainOnlyWhatWasDrawn) {
  gdi::Surface surface = MakeSurface(320, 240);
  Frame frame{&surface, {0, 0, 320, 240}};
  // A presenter that has shown nothing yet counts everything as changed.
  EXPECT_TRUE(presenter->Changed(frame));
  Show(frame);
  EXPECT_FALSE(presenter->Changed(frame));

  // A small polygon: its rows only, each as far as it was drawn, in their place.
  const std::vector<win::POINT> triangle = {{40, 100}, {75, 104}, {52, 117}};
  win::HDC dc = gdi::CreateSurfaceDC(&surface, {0, 0}, {0, 0, 320, 240});
  win::SelectObject(dc, win::GetStockObject(win::BLACK_BRUSH));
  win::Polygon(dc, triangle.data(), 3);
  gdi::DeleteSurfaceDC(dc);
  EXPECT_TRUE(presenter->Changed(frame));
  // The counter runs on over the presenter's life, so each test takes the difference around one
  // pass.
  const std::uint64_t converted = presenter->PixelsConverted();
  Show(frame);
  std::uint64_t covered = 0;
  // Starts inside out, so that the first row with pixels sets all four sides. Rows come in
  // ascending order and the bottom is exclusive: pixels in rows 100 to 117 give top 100 and bottom
  // 118.
  win::RECT box{320, 240, 0, 0};
  const std::vector<gdi::RowMark> rows = CoveredBy(triangle, 320, 240);
  for (int y = 0; y < 240; ++y) {
    // Without this, an empty row's 0 - 320 would wrap to a huge unsigned number in the sum.
    if (rows[y].left >= rows[y].right) continue;
    covered += std::uint64_t(rows[y].right - rows[y].left);
    box = {std::min(box.left, rows[y].left), std::min<win::LONG>(box.top, y),
           std::max(box.right, rows[y].right), y + 1};
  }
  // The conversion is held to the sum of the row spans, which is less than the area of the box
  // that the put is compared with.
  EXPECT_EQ(presenter->PixelsConverted() - converted, covered);
  const win::RECT put = presenter->LastPut();
  EXPECT_EQ(std::vector<win::LONG>({put.left, put.top, put.right, put.bottom}),
            std::vector<win::LONG>({box.left, box.top, box.right, box.bottom}));
  EXPECT_FALSE(presenter->Changed(frame));
  ExpectShows(Screen(320, 240), surface, 0, 0, SystemColors(), 320, 240);

  palette->AnimateTo(9);
  EXPECT_TRUE(presenter->Changed(frame));
  Show(frame);
  EXPECT_FALSE(presenter->Changed(frame));

  presenter->Invalidate();  // the window was exposed
  EXPECT_TRUE(presenter->Changed(frame));
}

// Marks that cover most of a band of rows: the rows are converted whole and
// put full width, which the X server copies in one piece; a small drawing in
// rows of its own beside it is still converted and put by its spans alone.
TEST_P(PresenterTest, WideDrawingIsShownAsWholeRowsAndSmallDrawingAsItsSpans) {
  gdi::Surface surface = MakeSurface(320, 240);
  Frame frame{&surface, {0, 0, 320, 240}};
  // The first pass shows the whole surface and clears its marks; the count taken later then covers
  // only the two rectangles.
  Show(frame);
  win::HDC dc = gdi::CreateSurfaceDC(&surface, {0, 0}, {0, 0, 320, 240});
  win::PatBlt(dc, 10, 50, 300, 10, win::WHITENESS);   // rows 50..59, most of each
  win::PatBlt(dc, 100, 200, 20, 5, win::BLACKNESS);  // rows 200..204, a little of each
  gdi::DeleteSurfaceDC(dc);
  const std::uint64_t converted = presenter->PixelsConverted();
  Show(frame);
  // 3200 for the ten whole rows plus 100 for the small rectangle makes 3300. Spans alone would
  // give 3100, and whole rows from 50 to 204 would give 49600.
  EXPECT_EQ(presenter->PixelsConverted() - converted, 320u * 10u + 20u * 5u);
  const win::RECT put = presenter->LastPut();
  // The rectangle encloses both drawings, so it also spans rows 60 to 199, which were not
  // converted.
  EXPECT_EQ(std::vector<win::LONG>({put.left, put.top, put.right, put.bottom}),
            std::vector<win::LONG>({0, 50, 320, 205}));
  ExpectShows(Screen(320, 240), surface, 0, 0, SystemColors(), 320, 240);
}

// Marks cleared twice since it last presented: another presenter's pass went
// by without it, so it shows everything again.
TEST_P(PresenterTest, APresenterThatMissedAPassShowsEverything) {
  gdi::Surface surface = MakeSurface(320, 240);
  Frame frame{&surface, {0, 0, 320, 240}};
  Show(frame);
  win::HDC dc = gdi::CreateSurfaceDC(&surface, {0, 0}, {0, 0, 320, 240});
  win::PatBlt(dc, 10, 10, 5, 5, win::BLACKNESS);
  // Takes away the marks of the square at 10,10 before this presenter has shown it. The marks left
  // at 100,100 alone would leave that square stale on the screen.
  gdi::ClearMarks(surface);  // a pass that did not show this window
  win::PatBlt(dc, 100, 100, 5, 5, win::WHITENESS);
  gdi::DeleteSurfaceDC(dc);
  EXPECT_TRUE(presenter->Changed(frame));
  const std::uint64_t converted = presenter->PixelsConverted();
  Show(frame);
  EXPECT_EQ(presenter->PixelsConverted() - converted, 320u * 240u);
  ExpectShows(Screen(320, 240), surface, 0, 0, SystemColors(), 320, 240);
}

// A preview's window over part of the surface beside the full-screen one:
// one pass shows each its part of what was drawn, and the marks are cleared
// once after it.
TEST_P(PresenterTest, TwoWindowsOverOneSurfaceEachShowTheirPart) {
  gdi::Surface surface = MakeSurface(320, 240);
  const win::RECT previewArea{200, 120, 300, 200};
  std::string why;
  auto preview = XWindow::CreateChild(*connection, visual, window->id(), previewArea,
                                      {"Preview", "PresenterTest"}, &why);
  ASSERT_NE(preview, nullptr) << why;
  // Declared after the preview window, so it is destroyed before the window it draws into.
  Presenter previewPresenter(connection->display(), preview->id(), visual);
  const Frame whole{&surface, {0, 0, 320, 240}}, part{&surface, previewArea};
  // Both windows present before the one clear. A clear between them would take the marks away from
  // the second, and one after each would look like a missed pass.
  auto pass = [&] {
    presenter->Present(whole);
    previewPresenter.Present(part);
    gdi::ClearMarks(surface);
  };
  pass();
  win::HDC dc = gdi::CreateSurfaceDC(&surface, {0, 0}, {0, 0, 320, 240});
  win::PatBlt(dc, 250, 150, 20, 10, win::WHITENESS);  // inside the preview's part
  win::PatBlt(dc, 10, 10, 20, 10, win::BLACKNESS);    // outside it
  gdi::DeleteSurfaceDC(dc);
  EXPECT_TRUE(previewPresenter.Changed(part));
  const std::uint64_t converted = previewPresenter.PixelsConverted();
  pass();
  EXPECT_EQ(previewPresenter.PixelsConverted() - converted, 20u * 10u) << "only its part of what was drawn";
  const win::RECT put = previewPresenter.LastPut();
  // In the preview window's own coordinates: the rectangle at 250,150 less the area's corner
  // 200,120 starts at 50,30 and, being 20 x 10, ends at 70,40.
  EXPECT_EQ(std::vector<win::LONG>({put.left, put.top, put.right, put.bottom}),
            std::vector<win::LONG>({50, 30, 70, 40}));
  EXPECT_FALSE(presenter->Changed(whole));
  EXPECT_FALSE(previewPresenter.Changed(part));
  // Stops at column 200 and row 120, where the preview begins, as that child window covers part of
  // this one.
  ExpectShows(Screen(320, 240), surface, 0, 0, SystemColors(), 200, 120);
  ExpectShows(x11test::ScreenImage(connection->display(), preview->id(), 100, 80), surface, 200, 120,
              SystemColors(), 100, 80);
}

// The 8-bit cases are the ones with an indexed visual, where colours go through a colormap. The
// labels become part of the test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Screens, PresenterTest,
                         ::testing::Values(PresentCase{24, true, "TrueColor24"},
                                           PresentCase{24, false, "TrueColor24WithoutSharedMemory"},
                                           PresentCase{16, true, "TrueColor16"},
                                           PresentCase{8, true, "PseudoColor8"},
                                           PresentCase{8, false, "PseudoColor8WithoutSharedMemory"}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace emu::x11
