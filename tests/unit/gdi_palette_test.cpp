/*
 * Checks how logical palettes reach the 256 system entries, where 0 to 9 and 246 to 255 are static
 * and the 236 between are free. SelectPalette attaches a palette to a DC, RealizePalette maps its
 * entries and returns how many were newly mapped, and AnimatePalette then recolours the mapped
 * system entries while surface pixels keep their indices. The tests find a mapping by drawing one
 * pixel with a PALETTEINDEX brush and reading its byte, then compare colours in the system
 * palette. A palette has to be selected out of its DC before it can be deleted.
 */
#include <set>

#include "tests/support/gdi_fixture.h"

using namespace win;

namespace {

// Red and green change with i, so no two entries share a colour and a system entry can be matched
// to its index: 5 gives (5, 250, 7).
PALETTEENTRY Ramp(int i) { return {BYTE(i), BYTE(255 - i), 7, 0}; }

std::vector<PALETTEENTRY> SystemEntries(HDC dc) {
  std::vector<PALETTEENTRY> entries(256);
  EXPECT_EQ(GetSystemPaletteEntries(dc, 0, 256, entries.data()), 256u);
  return entries;
}

// Flags are left out of the comparison, since only the colour matters and a palette's own entries
// may carry PC_RESERVED.
bool SameColor(const PALETTEENTRY& a, const PALETTEENTRY& b) {
  return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

bool SameColor(const gdi::Rgb& a, const PALETTEENTRY& b) {
  return a.r == b.peRed && a.g == b.peGreen && a.b == b.peBlue;
}

}  // namespace

class GdiPalette : public GdiTest {
 protected:
  // The caller owns the palette, which is neither selected nor realized yet. The default of 235
  // entries is one fewer than the free system entries.
  HPALETTE Animated(int count = 235) {
    LogPaletteBlock block(count, PC_RESERVED, Ramp);
    return CreatePalette(block.Get());
  }

  // An animated palette selected into the fixture's DC and realized there.
  HPALETTE Realized() {
    HPALETTE palette = Animated();
    SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
    return palette;
  }

  // The system entry a PALETTEINDEX brush draws with, seen on the surface.
  std::uint8_t EntryOf(int index, HDC target = nullptr) {
    // Without a target the fixture's DC is used. Another DC must draw on the same surface from
    // origin (0,0), because the result is read from that pixel, whose old value is lost.
    target = target != nullptr ? target : dc;
    HBRUSH brush = CreateSolidBrush(PALETTEINDEX(WORD(index)));
    HGDIOBJ old = SelectObject(target, brush);
    PatBlt(target, 0, 0, 1, 1, PATCOPY);
    // The old brush goes back first, because a selected brush cannot be deleted.
    SelectObject(target, old);
    DeleteObject(brush);
    return Pixel(0, 0);
  }

  // Puts back the DC's default palette and deletes the one given.
  void Discard(HPALETTE palette, HDC target = nullptr) {
    target = target != nullptr ? target : dc;
    // The default palette takes the place of the given one, which DeleteObject would otherwise
    // refuse. The target has to be the DC that holds the palette.
    SelectPalette(target, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    RealizePalette(target);
    EXPECT_TRUE(DeleteObject(palette));
  }
};

TEST_F(GdiPalette, StaticColoursAreThePlatformDefaults) {
  // A null buffer with a count of 0 asks only for the size of the system palette.
  EXPECT_EQ(GetSystemPaletteEntries(dc, 0, 0, nullptr), 256u);
  const std::vector<PALETTEENTRY> entries = SystemEntries(dc);
  struct Case {
    int index;
    BYTE r, g, b;
  };
  for (const Case& c :
       {Case{0, 0, 0, 0}, Case{1, 128, 0, 0}, Case{7, 192, 192, 192}, Case{8, 192, 220, 192},
        Case{9, 166, 202, 240}, Case{246, 255, 251, 240}, Case{247, 160, 160, 164}, Case{248, 128, 128, 128},
        Case{249, 255, 0, 0}, Case{252, 0, 0, 255}, Case{255, 255, 255, 255}}) {
    EXPECT_TRUE(SameColor(entries[c.index], {c.r, c.g, c.b, 0})) << "entry " << c.index;
  }
  PALETTEENTRY tail[8];
  // Only 256 - 250 = 6 entries remain from 250 on, so the request for 100 is cut and fits the
  // array of 8; tail[5] is entry 255.
  EXPECT_EQ(GetSystemPaletteEntries(dc, 250, 100, tail), 6u);
  EXPECT_TRUE(SameColor(tail[5], {255, 255, 255, 0}));
  EXPECT_EQ(GetSystemPaletteEntries(dc, 256, 1, tail), 0u);
}

TEST_F(GdiPalette, DeviceCapabilities) {
  EXPECT_NE(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, 0);
  EXPECT_EQ(GetDeviceCaps(dc, SIZEPALETTE), 256);
  // The static colours: ten at each end of the system palette.
  EXPECT_EQ(GetDeviceCaps(dc, NUMRESERVED), 20);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 16);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 8);

  // A second DC on the same surface shows that palette support is switched for one DC, not for the
  // surface or the device.
  HDC other = gdi::CreateSurfaceDC(&surface, {0, 0}, {0, 0, 16, 8});
  gdi::SetPaletteSupport(dc, false);
  EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, 0);
  EXPECT_NE(GetDeviceCaps(other, RASTERCAPS) & RC_PALETTE, 0);
  gdi::SetPaletteSupport(dc, true);
  EXPECT_NE(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, 0);
  gdi::DeleteSurfaceDC(other);
}

TEST_F(GdiPalette, RealizeGivesEveryReservedEntryAFreeSystemEntryOfItsOwn) {
  HPALETTE palette = Animated();
  EXPECT_EQ(SelectPalette(dc, palette, FALSE), GetStockObject(DEFAULT_PALETTE));
  EXPECT_EQ(RealizePalette(dc), 235u);

  std::vector<std::uint8_t> mapped;
  for (int i = 0; i < 235; ++i) mapped.push_back(EntryOf(i));
  // A set drops duplicates, so a size of 235 means that no two palette entries share a system
  // entry.
  EXPECT_EQ(std::set<std::uint8_t>(mapped.begin(), mapped.end()).size(), 235u);
  const std::vector<PALETTEENTRY> system = SystemEntries(dc);
  for (int i = 0; i < 235; ++i) {
    // 10 to 245 is the free range; a value outside it would mean that a static colour was taken
    // over.
    EXPECT_GE(mapped[i], 10);
    EXPECT_LE(mapped[i], 245);
    EXPECT_TRUE(SameColor(system[mapped[i]], Ramp(i))) << "entry " << i;
  }
  EXPECT_EQ(EntryOf(300), mapped[0]) << "an index beyond the palette draws with its first entry";

  // Realizing again maps nothing and must not move entries, or pixels already drawn would change
  // colour.
  EXPECT_EQ(RealizePalette(dc), 0u) << "nothing new to map";
  for (int i = 0; i < 235; ++i) EXPECT_EQ(EntryOf(i), mapped[i]);
  Discard(palette);
}

TEST_F(GdiPalette, AnimatingRecoloursDrawnPixelsWithoutRedrawing) {
  HPALETTE palette = Realized();
  // EntryOf also leaves pixel (0,0) drawn with this entry, which the checks after the animation
  // look at.
  const std::uint8_t drawn = EntryOf(5);
  const std::vector<PALETTEENTRY> before = SystemEntries(dc);
  const std::uint64_t generation = gdi::PaletteGeneration();
  const std::uint64_t surfaceGeneration = surface.generation;

  std::vector<PALETTEENTRY> fresh(235, PALETTEENTRY{9, 99, 199, PC_RESERVED});
  EXPECT_TRUE(AnimatePalette(palette, 0, 235, fresh.data()));

  // The byte and the surface's counter stay as they were, while the shown colour and the palette's
  // counter change. Whoever caches the shown picture has to watch both counters.
  EXPECT_EQ(Pixel(0, 0), drawn);
  EXPECT_EQ(surface.generation, surfaceGeneration);
  EXPECT_TRUE(SameColor(Shown(0, 0), {9, 99, 199, 0}));
  EXPECT_GT(gdi::PaletteGeneration(), generation);
  const std::vector<PALETTEENTRY> after = SystemEntries(dc);
  for (int i : {0, 1, 5, 9, 246, 250, 255})
    EXPECT_TRUE(SameColor(after[i], before[i])) << "static entry " << i;
  Discard(palette);
}

TEST_F(GdiPalette, AnimateChangesOnlyReservedEntries) {
  LogPaletteBlock block(4, PC_RESERVED, Ramp);
  // Entries 2 and 3 lose the reserved flag. Entry 2 still gets a free system entry because no
  // static colour equals (1,2,3), while white shares static entry 255, so 3 of the 4 are newly
  // mapped.
  block.Entries()[2] = {1, 2, 3, 0};
  block.Entries()[3] = {255, 255, 255, 0};
  HPALETTE palette = CreatePalette(block.Get());
  SelectPalette(dc, palette, FALSE);
  EXPECT_EQ(RealizePalette(dc), 3u) << "white shares the static entry";
  EXPECT_EQ(EntryOf(3), 255);

  std::vector<PALETTEENTRY> red(4, PALETTEENTRY{255, 0, 0, 0});
  EXPECT_TRUE(AnimatePalette(palette, 0, 4, red.data()));
  const std::vector<PALETTEENTRY> system = SystemEntries(dc);
  // Entries 0 and 1 are reserved and turn red. Entries 2 and 3 keep their colours although the
  // call covered them and succeeded.
  EXPECT_TRUE(SameColor(system[EntryOf(0)], red[0]));
  EXPECT_TRUE(SameColor(system[EntryOf(1)], red[0]));
  EXPECT_TRUE(SameColor(system[EntryOf(2)], {1, 2, 3, 0}));
  EXPECT_TRUE(SameColor(system[255], {255, 255, 255, 0}));

  // From entry 1 only three are left, so the count of 100 does not read past the four colours in
  // red.
  EXPECT_TRUE(AnimatePalette(palette, 1, 100, red.data())) << "a count past the end is cut";
  EXPECT_FALSE(AnimatePalette(palette, 5, 1, red.data()));
  EXPECT_FALSE(AnimatePalette(palette, 0, 1, nullptr));
  Discard(palette);
}

TEST_F(GdiPalette, RestoringThePreviousPaletteGivesItsEntriesBack) {
  HPALETTE palette = Animated();
  HPALETTE previous = SelectPalette(dc, palette, FALSE);
  RealizePalette(dc);

  // The default palette can be unrealized too. Realizing it afterwards still returns 0, since its
  // colours are the static ones.
  EXPECT_TRUE(UnrealizeObject(previous));
  EXPECT_EQ(SelectPalette(dc, previous, FALSE), palette);
  EXPECT_EQ(RealizePalette(dc), 0u);
  EXPECT_EQ(EntryOf(1), 1) << "the default palette holds the static colours";
  // The default palette's index 10 is the first of the upper static block, so 10 lands on 246 just
  // as 1 lands on 1.
  EXPECT_EQ(EntryOf(10), 246);

  HDC other = gdi::CreateSurfaceDC(&surface, {0, 0}, {0, 0, 16, 8});
  HPALETTE next = Animated();
  SelectPalette(other, next, FALSE);
  // Had the first palette kept its entries, only 236 - 235 = 1 would have been free here.
  EXPECT_EQ(RealizePalette(other), 235u) << "all free entries are free again";
  Discard(next, other);
  gdi::DeleteSurfaceDC(other);
  EXPECT_TRUE(DeleteObject(palette));
}

TEST_F(GdiPalette, FreeEntriesRunOutWithoutTouchingStaticOnes) {
  HDC other = gdi::CreateSurfaceDC(&surface, {0, 0}, {0, 0, 16, 8});
  HPALETTE first = Animated(), second = Animated();
  SelectPalette(dc, first, FALSE);
  SelectPalette(other, second, FALSE);
  EXPECT_EQ(RealizePalette(dc), 235u);
  // The first palette took 235 of the 236 free entries, so the second gets a single one and its
  // other entries have none of their own.
  EXPECT_EQ(RealizePalette(other), 1u) << "236 entries are free in all";

  const std::vector<PALETTEENTRY> before = SystemEntries(dc);
  std::vector<PALETTEENTRY> green(235, PALETTEENTRY{0, 255, 0, PC_RESERVED});
  // All 235 entries are animated, yet only the one that owns a system entry may change a colour.
  // The others must not recolour entries of the first palette or static ones.
  AnimatePalette(second, 0, 235, green.data());
  const std::vector<PALETTEENTRY> after = SystemEntries(dc);
  int changed = 0;
  for (int i = 0; i < 256; ++i) changed += SameColor(before[i], after[i]) ? 0 : 1;
  EXPECT_EQ(changed, 1) << "only the one entry the second palette holds";
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(SameColor(after[i], before[i]));

  Discard(first);
  Discard(second, other);
  gdi::DeleteSurfaceDC(other);
}

TEST_F(GdiPalette, SelectedPaletteIsNotDeleted) {
  HPALETTE palette = Animated();
  SelectPalette(dc, palette, FALSE);
  EXPECT_FALSE(DeleteObject(palette));
  EXPECT_EQ(RealizePalette(dc), 235u) << "still alive";
  EXPECT_TRUE(DeleteObject(GetStockObject(DEFAULT_PALETTE))) << "stock objects are never deleted";
  Discard(palette);
  // Selecting the default palette returns the default palette, which shows that Discard had put it
  // back.
  EXPECT_EQ(SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE),
            GetStockObject(DEFAULT_PALETTE));
}

TEST_F(GdiPalette, UnrealizedPaletteMapsAnewAtTheNextRealize) {
  HPALETTE palette = Realized();
  EXPECT_TRUE(UnrealizeObject(palette));
  // Without the UnrealizeObject call this would return 0, as for any palette already mapped.
  EXPECT_EQ(RealizePalette(dc), 235u);
  Discard(palette);
}

TEST_F(GdiPalette, PaletteNotYetRealizedDrawsWithTheNearestStaticColour) {
  LogPaletteBlock block(1, PC_RESERVED, [](int) { return PALETTEENTRY{250, 5, 5, 0}; });
  HPALETTE palette = CreatePalette(block.Get());
  SelectPalette(dc, palette, FALSE);
  // Static red (255,0,0) is off by 5 in each channel from (250,5,5), closer than dark red at entry
  // 1, whose red is off by 122.
  EXPECT_EQ(EntryOf(0), 249);
  Discard(palette);
}

TEST_F(GdiPalette, BadHandlesFailCleanly) {
  HPALETTE stale = Animated();
  DeleteObject(stale);
  HPEN pen = CreatePen(PS_SOLID, 1, 0);
  HPALETTE palette = Animated();
  PALETTEENTRY entry{1, 2, 3, 0};
  // The values are null, an arbitrary address, a deleted palette, and a live object of the wrong
  // type. Each is tried as a palette and as a DC, with the other argument valid so that the bad
  // handle is the cause of the failure.
  for (void* bad : {static_cast<void*>(nullptr), reinterpret_cast<void*>(0x12345678),
                    static_cast<void*>(stale), static_cast<void*>(pen)}) {
    HPALETTE badPalette = static_cast<HPALETTE>(bad);
    HDC badDc = static_cast<HDC>(bad);
    EXPECT_EQ(SelectPalette(dc, badPalette, FALSE), nullptr);
    EXPECT_FALSE(AnimatePalette(badPalette, 0, 1, &entry));
    EXPECT_EQ(SelectPalette(badDc, palette, FALSE), nullptr);
    // GDI_ERROR keeps failure apart from 0, which means that nothing new was mapped.
    EXPECT_EQ(RealizePalette(badDc), GDI_ERROR);
    EXPECT_EQ(GetDeviceCaps(badDc, RASTERCAPS), 0);
    EXPECT_EQ(GetSystemPaletteEntries(badDc, 0, 1, &entry), 0u);
    EXPECT_FALSE(PatBlt(badDc, 0, 0, 1, 1, BLACKNESS));
    gdi::DeleteSurfaceDC(badDc);
  }
  EXPECT_FALSE(DeleteObject(stale));
  EXPECT_FALSE(UnrealizeObject(stale));
  EXPECT_FALSE(UnrealizeObject(pen));
  EXPECT_EQ(CreatePalette(nullptr), nullptr);
  // A palette without entries is refused like a null pointer.
  LogPaletteBlock empty(0, 0);
  EXPECT_EQ(CreatePalette(empty.Get()), nullptr);
  DeleteObject(pen);
  DeleteObject(palette);
}

TEST_F(GdiPalette, ResetDeviceForgetsObjectsAndColours) {
  HPALETTE palette = Realized();
  // This system entry holds Ramp(100), which is (100, 155, 7), until the reset turns it black.
  const std::uint8_t entry = EntryOf(100);

  gdi::ResetDevice();
  EXPECT_EQ(gdi::LiveObjectCount(), 0);
  EXPECT_FALSE(DeleteObject(palette));
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 0) << "the DC went with the reset";
  // The old DC is gone, so a new surface and DC are needed before the system palette can be read
  // again.
  UseSurface(16, 8);
  EXPECT_TRUE(SameColor(SystemEntries(dc)[entry], {0, 0, 0, 0}));
}

TEST_F(GdiPalette, PackedPixelsFollowTheDisplayFormat) {
  struct Case {
    gdi::PixelFormat format;
    std::uint32_t white, red, darkRed;
  };
  // The masks are in the order red, green, blue. Dark red is 128: five bits keep 16, which gives
  // 0x8000, while ten bits give 0x202 rather than 0x200, because widening fills the low bits so
  // that 255 reaches 0x3FF.
  for (const Case& c : {Case{{0xFF0000, 0x00FF00, 0x0000FF}, 0xFFFFFF, 0xFF0000, 0x800000},
                        Case{{0x0000FF, 0x00FF00, 0xFF0000}, 0xFFFFFF, 0x0000FF, 0x000080},
                        Case{{0xF800, 0x07E0, 0x001F}, 0xFFFF, 0xF800, 0x8000},
                        Case{{0x3FF00000, 0x000FFC00, 0x000003FF}, 0x3FFFFFFF, 0x3FF00000, 0x20200000}}) {
    std::uint32_t table[256];
    // The table holds one packed value for each system entry, so converting the surface is a
    // lookup by pixel index.
    gdi::PackSystemPalette(c.format, table);
    FillWith(0);
    std::span<std::uint8_t> pixels = gdi::DrawPixels(surface);
    pixels[0] = 255, pixels[1] = 249, pixels[2] = 1;
    std::vector<std::uint32_t> out(pixels.size());
    gdi::SurfaceToPacked(surface, table, out.data());
    EXPECT_EQ(out[0], c.white);
    EXPECT_EQ(out[1], c.red);
    EXPECT_EQ(out[2], c.darkRed);
    EXPECT_EQ(out[3], 0u);
  }
}

TEST_F(GdiPalette, RgbPixelsAreTheSystemColoursOfEveryIndex) {
  UseSurface(17, 16);             // every index once, and an odd width
  HPALETTE palette = Realized();  // the free entries get colours of their own
  std::span<std::uint8_t> pixels = gdi::DrawPixels(surface);
  // Indices run down from 255 to 0 and then start again at 255 for the last 16 of the 272 pixels,
  // so a pixel's position cannot pass for its index.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = std::uint8_t(255 - i % 256);
  std::vector<gdi::Rgb> rgb;
  gdi::SurfaceToRgb(surface, rgb);
  ASSERT_EQ(rgb.size(), pixels.size());
  const std::vector<PALETTEENTRY> system = SystemEntries(dc);
  for (std::size_t i = 0; i < rgb.size(); ++i) {
    ASSERT_TRUE(SameColor(rgb[i], system[pixels[i]])) << "pixel " << i;
  }
  // The vector still holds 272 colours from the first conversion, so an empty surface has to clear
  // it, not just add nothing.
  gdi::Surface empty;
  gdi::SurfaceToRgb(empty, rgb);
  EXPECT_TRUE(rgb.empty());
  Discard(palette);
}
