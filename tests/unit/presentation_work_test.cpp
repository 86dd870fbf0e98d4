// On a true-colour screen a presentation converts the whole window, so it
// must happen only when the picture or the colours changed, and only as often
// as the eye can see it.
#include <algorithm>
#include <functional>
#include <memory>

#include "platform/emu/user/display.h"
#include "platform/gdi/frame_pace.h"
#include "tests/support/gdi_fixture.h"
#include "tests/unit/user_world.h"

namespace user_test {
namespace {

using PresentationWork = World;

// Eight animated entries, selected into a DC and realized; deleted last.
struct AnimatedPalette {
  LogPaletteBlock block{8, PC_RESERVED, [](int i) { return PALETTEENTRY{BYTE(i * 30), 20, 30, 0}; }};
  HPALETTE palette;

  explicit AnimatedPalette(HDC dc) : palette(CreatePalette(block.Get())) {
    SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
  }
  ~AnimatedPalette() { DeleteObject(palette); }
};

TEST_F(PresentationWork, OnlyAChangedPictureOrPaletteIsPresentedAgain) {
  HWND window = Popup("Own", {0, 0, 40, 30});
  HDC dc = GetDC(window);
  AnimatedPalette animated(dc);
  HPALETTE palette = animated.palette;
  SetTimer(window, 1, 10, nullptr);  // the loop keeps running: the clock moves, messages come
  PALETTEENTRY* entries = animated.block.Entries();
  emu::PumpMessagesFor(100);

  struct Case {
    const char* change;
    std::function<void()> make;
    int presentations;
  } cases[] = {
      {"none, for a second of timer messages", [] {}, 0},
      {"the same colours animated again", [&] { AnimatePalette(palette, 0, 8, entries); }, 0},
      {"one colour changed",
       [&] {
         entries[3].peRed = 99;
         AnimatePalette(palette, 0, 8, entries);
       },
       1},
      {"a drawing", [&] { PatBlt(dc, 0, 0, 5, 5, WHITENESS); }, 1},
      {"a drawing and a colour change between two frames",
       [&] {
         PatBlt(dc, 0, 0, 5, 5, BLACKNESS);
         entries[3].peRed = 7;
         AnimatePalette(palette, 0, 8, entries);
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    const int before = emu::PresentationCount();
    c.make();
    emu::PumpMessagesFor(1000);
    EXPECT_EQ(emu::PresentationCount() - before, c.presentations);
  }
  DestroyWindow(window);
}

// A headless screen that refreshes 60 times a second, and what each of its
// frames showed.
struct ShownFrame {
  DWORD tick;
  std::uint64_t surface, palette;  // the generations shown
};

class PacedDisplay : public emu::HeadlessDisplay {
 public:
  explicit PacedDisplay(std::vector<ShownFrame>& frames) : HeadlessDisplay({320, 200}), frames_(frames) {}
  std::uint32_t FrameIntervalMs() const override { return 17; }
  void Present(std::uint32_t id, gdi::Surface& screen, const win::RECT& screenRect) override {
    frames_.push_back({GetTickCount(), screen.generation, gdi::PaletteGeneration()});
    HeadlessDisplay::Present(id, screen, screenRect);
  }

 private:
  std::vector<ShownFrame>& frames_;
};

// The saver's rhythm: a drawing every timer message (64 a second), a palette
// step every few of them. Each palette step reaches the screen in a frame of
// its own; the drawing alone waits a thirtieth of a second at most, and
// comes no sooner than that after the frame before; no frame repeats one.
TEST_F(PresentationWork, EveryPaletteStepIsShownAndTheDrawingAtThirtyFramesASecondBetween) {
  struct Case {
    const char* rhythm;
    int messagesAPaletteStep;  // 0: the palette never steps
  } cases[] = {{"32 palette steps a second", 2}, {"21", 3}, {"16, the defaults", 4}, {"none", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rhythm);
    std::vector<ShownFrame> frames;
    emu::ResetWorld();
    emu::UseDisplay(std::make_unique<PacedDisplay>(frames));
    Register("Own", CS_OWNDC, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    HWND window = Popup("Own", {0, 0, 320, 200});
    HDC dc = GetDC(window);
    AnimatedPalette animated(dc);
    std::vector<ShownFrame> drawn, stepped;  // after each message; after each palette step
    int messages = 0;
    answer = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (message != WM_TIMER) return std::nullopt;
      ++messages;
      PatBlt(dc, messages % 300, messages % 190, 10, 10, messages % 2 ? WHITENESS : BLACKNESS);
      if (c.messagesAPaletteStep != 0 && messages % c.messagesAPaletteStep == 0) {
        animated.block.Entries()[messages % 8].peRed = BYTE(messages);
        AnimatePalette(animated.palette, 0, 8, animated.block.Entries());
        stepped.push_back({GetTickCount(), 0, gdi::PaletteGeneration()});
      }
      drawn.push_back({GetTickCount(), emu::ScreenSurface().generation, 0});
      return 0;
    };
    SetTimer(window, 1, 1, nullptr);
    emu::PumpMessagesFor(2000);
    answer = nullptr;
    const DWORD end = GetTickCount();

    ASSERT_GT(drawn.size(), 120u);
    for (const ShownFrame& step : stepped) {
      EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [&](const ShownFrame& f) {
        return f.palette == step.palette;
      })) << "the palette step at " << step.tick;
    }
    for (std::size_t i = 1; i < frames.size(); ++i) {
      const ShownFrame &before = frames[i - 1], &frame = frames[i];
      EXPECT_TRUE(frame.surface != before.surface || frame.palette != before.palette) << "frame " << i;
      if (frame.palette == before.palette) {
        EXPECT_GE(frame.tick - before.tick, gdi::kDrawingFrameMs) << "the drawing alone, frame " << i;
      }
    }
    for (const ShownFrame& drawing : drawn) {
      if (drawing.tick + gdi::kDrawingFrameMs > end) continue;  // its frame would come after the end
      const auto shown = std::find_if(frames.begin(), frames.end(),
                                      [&](const ShownFrame& f) { return f.surface >= drawing.surface; });
      ASSERT_NE(shown, frames.end()) << "the drawing at " << drawing.tick;
      EXPECT_LE(shown->tick - drawing.tick, gdi::kDrawingFrameMs) << "the drawing at " << drawing.tick;
    }
    DestroyWindow(window);
  }
}

}  // namespace
}  // namespace user_test
