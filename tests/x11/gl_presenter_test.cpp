// GoogleTest comes before Xlib, whose macros (None, Bool) clash with its names.
// clang-format off
#include <gtest/gtest.h>
#include "platform/emu/x11/gl_presenter.h"
#include <X11/Xutil.h>
#include <algorithm>
#include <vector>
#include "platform/emu/x11/presenter.h"
#include "platform/emu/x11/x_window.h"
#include "tests/x11/animated_palette.h"
#include "tests/x11/screen_fixture.h"
#include "tests/x11/screen_image.h"
// clang-format on

namespace emu::x11 {
namespace {

using x11test::MakeSurface;

constexpr int kScreenWidth = 320, kScreenHeight = 240;

// Where the saver's window lies: its parent, its place in that parent, and the
// part of the screen surface it shows.
enum class Place { kFullScreen, kPreview, kHostWindow };

struct GlCase {
  const char* label;
  int depth;
  Place place;
  win::RECT area;    // of the window in its parent
  win::RECT region;  // of the surface, in screen coordinates
};

// A white triangle, rows 100 to 111, inside every window's part.
void DrawSmallPolygon(gdi::Surface& surface) {
  win::HDC dc = gdi::CreateSurfaceDC(&surface, {0, 0}, {0, 0, surface.width, surface.height});
  win::HGDIOBJ brush = win::SelectObject(dc, win::GetStockObject(win::WHITE_BRUSH));
  win::HGDIOBJ pen = win::SelectObject(dc, win::GetStockObject(win::NULL_PEN));
  const win::POINT corners[] = {{60, 100}, {90, 112}, {50, 110}};
  win::Polygon(dc, corners, 3);
  win::SelectObject(dc, pen);
  win::SelectObject(dc, brush);
  gdi::DeleteSurfaceDC(dc);
}

std::vector<std::uint8_t> PixelsOf(gdi::Surface& surface) {
  std::span<const std::uint8_t> pixels = gdi::Pixels(surface);
  return {pixels.begin(), pixels.end()};
}

int ChangedRows(const std::vector<std::uint8_t>& before, gdi::Surface& after) {
  std::vector<std::uint8_t> now = PixelsOf(after);
  int rows = 0;
  for (std::size_t y = 0; y < std::size_t(after.height); ++y) {
    auto row = std::size_t(after.width) * y;
    rows += !std::equal(before.begin() + row, before.begin() + row + after.width, now.begin() + row);
  }
  return rows;
}

// Mesa's EGL on Xvfb renders with llvmpipe: slow, but the same pixels as a
// graphics card's.
class GlPresenterTest : public x11test::ScreenTest, public ::testing::WithParamInterface<GlCase> {
 protected:
  void SetUp() override {
    x11test::ScreenOptions options;
    options.width = kScreenWidth;
    options.height = kScreenHeight;
    options.depth = GetParam().depth;
    StartScreen(options);
    std::string error;
    egl = EglDisplay::Open(connection->display(), &error);
    ASSERT_TRUE(egl) << error;
    window = MakeWindow();
    ASSERT_TRUE(window);
    gl = GlPresenter::Create(*egl, window->id(), visual, &error);
    ASSERT_TRUE(gl) << error;
    software = std::make_unique<Presenter>(connection->display(), window->id(), visual);
    palette = std::make_unique<x11test::AnimatedPalette>();
  }
  void TearDown() override {
    gl.reset();
    software.reset();
    window.reset();
    egl.reset();
    palette.reset();
    if (host != 0) XDestroyWindow(other, host);
    ScreenTest::TearDown();
  }
  std::unique_ptr<XWindow> MakeWindow() {
    const GlCase& place = GetParam();
    WindowIdentity identity{"Screen Saver", "GlPresenterTest"};
    if (place.place == Place::kFullScreen) return XWindow::CreateFullScreen(*connection, visual, identity);
    // A preview's parent sits where the region says; a host's window covers the screen.
    bool preview = place.place == Place::kPreview;
    int width = place.area.right - place.area.left, height = place.area.bottom - place.area.top;
    host = XCreateSimpleWindow(other, DefaultRootWindow(other), preview ? place.region.left : 0,
                               preview ? place.region.top : 0, preview ? width : kScreenWidth,
                               preview ? height : kScreenHeight, 0, 0, 0);
    XMapWindow(other, host);
    XSync(other, False);
    std::string why;
    auto child = XWindow::CreateChild(*connection, visual, host, place.area, identity, &why);
    EXPECT_TRUE(child) << why;
    return child;
  }
  // The part of the surface the window shows.
  int AreaWidth(const gdi::Surface& surface) const {
    win::RECT area = ClipToSurface(GetParam().region, surface);
    return area.right - area.left;
  }
  int width() const { return GetParam().area.right - GetParam().area.left; }
  int height() const { return GetParam().area.bottom - GetParam().area.top; }
  std::vector<unsigned long> Shown() {
    XSync(connection->display(), False);
    x11test::ScreenImage screen(other, window->id(), width(), height());
    std::vector<unsigned long> pixels;
    for (int y = 0; y < screen.height(); ++y) {
      for (int x = 0; x < screen.width(); ++x) pixels.push_back(screen.Pixel(x, y));
    }
    return pixels;
  }
  // What each presenter shows of frame in the window, cleared before each.
  std::vector<unsigned long> ShownBy(WindowPresenter& presenter, const Frame& frame) {
    XClearWindow(other, window->id());
    XSync(other, False);
    presenter.Invalidate();
    presenter.Present(frame);
    return Shown();
  }
  void ExpectSamePixels(const Frame& frame, const char* step) {
    std::vector<unsigned long> reference = ShownBy(*software, frame);
    ASSERT_EQ(reference.size(), static_cast<std::size_t>(width() * height())) << step;
    EXPECT_GT(std::count_if(reference.begin(), reference.end(), [](unsigned long p) { return p != 0; }),
              width() * height() / 2)
        << step << ": the software presenter showed the surface";
    std::vector<unsigned long> shown = ShownBy(*gl, frame);
    EXPECT_FALSE(gl->lost()) << gl->lossReason();
    ASSERT_EQ(shown.size(), reference.size());
    int wrong = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      if (shown[i] != reference[i] && ++wrong <= 3) {
        ADD_FAILURE() << step << ": at " << i % width() << "," << i / width() << " GL shows " << std::hex
                      << shown[i] << " instead of " << reference[i];
      }
    }
    EXPECT_EQ(wrong, 0) << step;
    gdi::ClearMarks(*frame.surface);  // as the platform does once every window has shown the frame
    EXPECT_FALSE(gl->Changed(frame)) << step << ": nothing more to show";
  }

  std::unique_ptr<EglDisplay> egl;
  std::unique_ptr<XWindow> window;
  std::unique_ptr<GlPresenter> gl;
  std::unique_ptr<Presenter> software;
  std::unique_ptr<x11test::AnimatedPalette> palette;
  ::Window host = 0;
};

TEST_P(GlPresenterTest, ShowsTheSamePixelsAsTheSoftwarePresenter) {
  gdi::Surface surface = MakeSurface(kScreenWidth, kScreenHeight);
  Frame frame{&surface, GetParam().region};
  ExpectSamePixels(frame, "first frame");

  Uploads before = gl->uploads();
  palette->AnimateTo(40);
  ExpectSamePixels(frame, "after a palette change");
  EXPECT_EQ(gl->uploads().palettes, before.palettes + 1);
  EXPECT_EQ(gl->uploads().rows, before.rows) << "a palette change sends no indices";

  before = gl->uploads();
  std::vector<std::uint8_t> undrawn = PixelsOf(surface);
  DrawSmallPolygon(surface);
  ExpectSamePixels(frame, "after a small polygon");
  int rows = ChangedRows(undrawn, surface);
  EXPECT_GT(rows, 0);
  EXPECT_LT(rows, 20);
  EXPECT_EQ(gl->uploads().palettes, before.palettes);
  EXPECT_EQ(gl->uploads().rows, before.rows + rows) << "only the polygon's rows";
  EXPECT_EQ(gl->uploads().rowBytes, before.rowBytes + rows * static_cast<std::uint64_t>(AreaWidth(surface)));
}

// The quadrants of the saver's pictures are mirrored: every corner must be
// where it belongs, also the bottom rows, which GL counts from.
INSTANTIATE_TEST_SUITE_P(
    Windows, GlPresenterTest,
    ::testing::Values(
        GlCase{"FullScreen", 24, Place::kFullScreen, {0, 0, 320, 240}, {0, 0, 320, 240}},
        GlCase{"FullScreen16Bit", 16, Place::kFullScreen, {0, 0, 320, 240}, {0, 0, 320, 240}},
        GlCase{"PreviewChild", 24, Place::kPreview, {0, 0, 200, 150}, {40, 30, 240, 180}},
        // A host's window partly off the screen: the surface's part at (30, 20).
        GlCase{"HostWindowPartlyOffScreen", 24, Place::kHostWindow, {0, 0, 320, 240}, {-30, -20, 290, 220}}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace emu::x11
