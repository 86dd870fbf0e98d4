// On a true-colour screen a presentation converts the whole window, so it
// must happen only when the picture or the colours changed.
#include <functional>

#include "tests/support/gdi_fixture.h"
#include "tests/unit/user_world.h"

namespace user_test {
namespace {

using PresentationWork = World;

TEST_F(PresentationWork, OnlyAChangedPictureOrPaletteIsPresentedAgain) {
  HWND window = Popup("Own", {0, 0, 40, 30});
  HDC dc = GetDC(window);
  LogPaletteBlock block(8, PC_RESERVED, [](int i) { return PALETTEENTRY{BYTE(i * 30), 20, 30, 0}; });
  HPALETTE palette = CreatePalette(block.Get());
  SelectPalette(dc, palette, FALSE);
  RealizePalette(dc);
  SetTimer(window, 1, 10, nullptr);  // the loop keeps running: the clock moves, messages come
  PALETTEENTRY* entries = block.Entries();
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
  DeleteObject(palette);
}

}  // namespace
}  // namespace user_test
