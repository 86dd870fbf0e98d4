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

struct PresentCase {
  int depth;
  bool sharedMemory;  // the server offers MIT-SHM
  const char* label;
};

void ExpectShows(const x11test::ScreenImage& screen, const gdi::Surface& surface, int offsetX, int offsetY,
                 const std::array<gdi::Rgb, 256>& palette, int width, int height) {
  int wrong = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      gdi::Rgb want = palette[surface.pixels[(y + offsetY) * surface.width + x + offsetX]];
      gdi::Rgb got = screen.Color(x, y);
      int t = screen.Tolerance();
      bool close =
          std::abs(got.r - want.r) <= t && std::abs(got.g - want.g) <= t && std::abs(got.b - want.b) <= t;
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
  void SetUp() override {
    ScreenOptions options;
    options.depth = GetParam().depth;
    if (!GetParam().sharedMemory) options.serverArguments = {"-extension", "MIT-SHM"};
    StartScreen(options);
    window = XWindow::CreateFullScreen(*connection, visual, {"Screen Saver", "PresenterTest"});
    presenter = std::make_unique<Presenter>(connection->display(), window->id(), visual);
    palette = std::make_unique<x11test::AnimatedPalette>();
  }
  void TearDown() override {
    presenter.reset();
    window.reset();
    palette.reset();
    ScreenTest::TearDown();
  }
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
  EXPECT_EQ(presenter->usesSharedMemory(), GetParam().sharedMemory);
  EXPECT_EQ(visual.indexed, GetParam().depth == 8);
  int count = 0;
  Colormap* installed = XListInstalledColormaps(other, DefaultRootWindow(other), &count);
  EXPECT_EQ(visual.indexed, std::find(installed, installed + count, visual.colormap) != installed + count)
      << "the saver's palette is the screen's colormap";
  XFree(installed);
  ExpectShows(Screen(320, 240), surface, 0, 0, SystemColors(), 320, 240);
}

TEST_P(PresenterTest, APaletteChangeRecoloursThePixelsWithoutARedraw) {
  gdi::Surface surface = MakeSurface(320, 240);
  Frame frame{&surface, {0, 0, 320, 240}};
  presenter->Present(frame);
  x11test::ScreenImage before = Screen(320, 240);
  auto first = SystemColors();

  palette->AnimateTo(40);
  ASSERT_TRUE(presenter->Changed(frame));
  presenter->Present(frame);
  x11test::ScreenImage after = Screen(320, 240);
  ExpectShows(after, surface, 0, 0, SystemColors(), 320, 240);
  EXPECT_NE(first[100].r, SystemColors()[100].r) << "the animation changed the colours";
  if (visual.indexed) {
    EXPECT_EQ(before.Pixel(17, 9), after.Pixel(17, 9)) << "an indexed screen keeps its pixels";
  }
  EXPECT_FALSE(presenter->Changed(frame));
}

TEST_P(PresenterTest, ShowsTheWindowsPartOfALargerSurface) {
  gdi::Surface surface = MakeSurface(400, 300);
  presenter->Present({&surface, {30, 20, 130, 100}});
  ExpectShows(Screen(100, 80), surface, 30, 20, SystemColors(), 100, 80);
}

TEST_P(PresenterTest, PresentsAgainOnlyWhenSomethingChanged) {
  gdi::Surface surface = MakeSurface(320, 240);
  Frame frame{&surface, {0, 0, 320, 240}};
  EXPECT_TRUE(presenter->Changed(frame));
  presenter->Present(frame);
  EXPECT_FALSE(presenter->Changed(frame));

  // Drawing in a few rows puts those rows only, in their place.
  std::fill_n(surface.pixels.begin() + 100 * 320 + 40, 30, std::uint8_t{200});
  surface.pixels[101 * 320 + 7] = 3;
  ++surface.generation;
  EXPECT_TRUE(presenter->Changed(frame));
  presenter->Present(frame);
  EXPECT_FALSE(presenter->Changed(frame));
  ExpectShows(Screen(320, 240), surface, 0, 0, SystemColors(), 320, 240);

  palette->AnimateTo(9);
  EXPECT_TRUE(presenter->Changed(frame));
  presenter->Present(frame);
  EXPECT_FALSE(presenter->Changed(frame));

  presenter->Invalidate();  // the window was exposed
  EXPECT_TRUE(presenter->Changed(frame));
}

INSTANTIATE_TEST_SUITE_P(Screens, PresenterTest,
                         ::testing::Values(PresentCase{24, true, "TrueColor24"},
                                           PresentCase{24, false, "TrueColor24WithoutSharedMemory"},
                                           PresentCase{16, true, "TrueColor16"},
                                           PresentCase{8, true, "PseudoColor8"},
                                           PresentCase{8, false, "PseudoColor8WithoutSharedMemory"}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace emu::x11
