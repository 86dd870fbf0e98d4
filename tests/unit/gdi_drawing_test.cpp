/*
 * Draws polygons and pattern blits through a DC onto a small surface of one-byte palette indices,
 * then reads single pixels or whole pictures back. What a call paints depends on the pen, brush
 * and palette selected into the DC, so many tests change a selection, draw, and check the index
 * that lands: 0 is black, 255 white, 249 red and 252 blue. Pens and brushes share one ownership
 * rule: an object selected into a DC has to be replaced there, or the DC deleted, before
 * DeleteObject accepts it.
 */
#include <climits>

#include "tests/support/gdi_fixture.h"

using namespace win;

class GdiDrawing : public GdiTest {};

TEST_F(GdiDrawing, NewDcHasTheBlackPenAndTheWhiteBrush) {
  // The outline runs through the vertices themselves, so (1,1) and (4,4) take the pen, and (2,2)
  // lies inside and takes the brush.
  const POINT square[] = {{1, 1}, {4, 1}, {4, 4}, {1, 4}};
  EXPECT_TRUE(Polygon(dc, square, 4));
  EXPECT_EQ(Pixel(2, 2), 255) << "white fill";
  EXPECT_EQ(Pixel(1, 1), 0) << "black outline";
  EXPECT_EQ(Pixel(4, 4), 0);
  // SelectObject returns the object it replaces. The first two calls therefore reveal the DC's
  // defaults, and the last two return what the first two put in.
  EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_PEN)), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_PEN)), GetStockObject(WHITE_PEN));
  EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_BRUSH)), GetStockObject(BLACK_BRUSH));
}

TEST_F(GdiDrawing, StockObjectsAreFixedAndNeverDeleted) {
  for (int which : {WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH, WHITE_PEN, BLACK_PEN, NULL_PEN, DEFAULT_PALETTE}) {
    HGDIOBJ stock = GetStockObject(which);
    ASSERT_NE(stock, nullptr) << which;
    EXPECT_EQ(GetStockObject(which), stock);
    EXPECT_EQ(gdi::StockObjectIndex(stock), which);
    // Deleting a stock object reports success but leaves it in place; the blits below paint with
    // two brushes that have been through this call.
    EXPECT_TRUE(DeleteObject(stock));
  }
  HBRUSH own = CreateSolidBrush(0);
  EXPECT_EQ(gdi::StockObjectIndex(own), -1);
  EXPECT_EQ(gdi::StockObjectIndex(nullptr), -1);
  DeleteObject(own);
  EXPECT_EQ(GetStockObject(3), nullptr) << "not a stock object this device has";
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  EXPECT_TRUE(PatBlt(dc, 0, 0, 2, 2, PATCOPY));
  EXPECT_EQ(Pixel(1, 1), 0) << "the deleted stock brush still paints";
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  // White over the same pixel turns the 0 just checked into 255, so both brushes are seen to
  // paint.
  EXPECT_TRUE(PatBlt(dc, 0, 0, 2, 2, PATCOPY));
  EXPECT_EQ(Pixel(1, 1), 255);
}

TEST_F(GdiDrawing, SelectedObjectIsNotDeletedUntilReplaced) {
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  // Stock objects stay out of this count, although the DC has a stock pen and brush selected.
  EXPECT_EQ(gdi::LiveObjectCount(), 3) << "the DC, the pen and the brush";
  SelectObject(dc, pen);
  SelectObject(dc, brush);
  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_FALSE(DeleteObject(brush));
  const POINT square[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  Polygon(dc, square, 4);
  // Pure red and pure blue match static system entries 249 and 252, so these RGB colours need no
  // palette of their own.
  EXPECT_EQ(Pixel(0, 0), 249) << "the pen still draws";
  EXPECT_EQ(Pixel(2, 2), 252) << "the brush still fills";
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), pen);
  EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_BRUSH)), brush);
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_FALSE(DeleteObject(pen)) << "already gone";
  EXPECT_EQ(SelectObject(dc, pen), nullptr) << "a deleted pen cannot be selected";
}

TEST_F(GdiDrawing, BadObjectsAreRefused) {
  HPALETTE palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  int local = 0;
  // Each of these fails for its own reason: null, an address that is no object, a palette (which
  // goes in through SelectPalette), and a DC.
  for (void* bad : {static_cast<void*>(nullptr), static_cast<void*>(&local), static_cast<void*>(palette),
                    static_cast<void*>(dc)}) {
    EXPECT_EQ(SelectObject(dc, bad), nullptr);
  }
  EXPECT_FALSE(DeleteObject(dc)) << "a DC is not deleted as an object";
  EXPECT_EQ(SelectObject(static_cast<HDC>(GetStockObject(BLACK_PEN)), GetStockObject(WHITE_PEN)), nullptr);
  EXPECT_EQ(CreatePen(2, 1, 0), nullptr) << "styles other than solid and null";
  const POINT square[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  EXPECT_TRUE(Polygon(dc, square, 4));
  EXPECT_EQ(Pixel(2, 2), 255) << "selection unchanged";
}

TEST_F(GdiDrawing, PenWidthsZeroAndOneAreOnePixelAndANullPenDrawsNothing) {
  // With two points the polygon closes back along itself, so it has no inside and only the pen can
  // mark row 3.
  const POINT segment[] = {{0, 3}, {10, 3}};
  for (int width : {0, 1}) {
    UseSurface(12, 7);
    HPEN pen = CreatePen(PS_SOLID, width, RGB(255, 255, 255));
    SelectObject(dc, pen);
    Polygon(dc, segment, 2);
    EXPECT_EQ(Pixel(5, 3), 255);
    EXPECT_EQ(Pixel(5, 2), 0);
    EXPECT_EQ(Pixel(5, 4), 0);
    // The pen has to leave the DC before it can be deleted.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
  }
  HPEN none = CreatePen(PS_NULL, 1, RGB(255, 255, 255));
  UseSurface(12, 7);
  SelectObject(dc, none);
  Polygon(dc, segment, 2);
  EXPECT_EQ(Pixel(5, 3), 0);
  // Deleting the DC is the other way to release a selected pen, which is why the DeleteObject
  // below succeeds. The null keeps the dead handle from being used again.
  gdi::DeleteSurfaceDC(dc);
  dc = nullptr;
  EXPECT_TRUE(DeleteObject(none));
}

TEST_F(GdiDrawing, PatBltPaintsItsRectangleClippedToTheDc) {
  struct Case {
    int x, y, w, h;
    DWORD rop;
    std::vector<std::string> picture;
  };
  const std::map<std::uint8_t, char> legend = {{0, '.'}, {255, 'W'}, {7, 's'}};
  // A negative extent runs back from the start, which itself stays unpainted: x 4 with width -3
  // covers columns 1 to 3. Right and bottom edges are exclusive, so INT_MIN plus INT_MAX ends at
  // -1, left of the surface.
  const std::vector<Case> cases = {
      {1, 1, 3, 2, WHITENESS, {"ssssss", "sWWWss", "sWWWss", "ssssss"}},
      {1, 1, 3, 2, BLACKNESS, {"ssssss", "s...ss", "s...ss", "ssssss"}},
      {1, 1, 3, 2, PATCOPY, {"ssssss", "sWWWss", "sWWWss", "ssssss"}},      // the default white brush
      {4, 3, -3, -2, WHITENESS, {"ssssss", "sWWWss", "sWWWss", "ssssss"}},  // extents running back
      {-2, 2, 5, 9, WHITENESS, {"ssssss", "ssssss", "WWWsss", "WWWsss"}},
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, WHITENESS, {"ssssss", "ssssss", "ssssss", "ssssss"}},
      {0, 0, INT_MAX, INT_MAX, WHITENESS, {"WWWWWW", "WWWWWW", "WWWWWW", "WWWWWW"}},
      {6, 0, 5, 5, WHITENESS, {"ssssss", "ssssss", "ssssss", "ssssss"}},
  };
  for (const Case& c : cases) {
    UseSurface(6, 4);
    FillWith(7);
    EXPECT_TRUE(PatBlt(dc, c.x, c.y, c.w, c.h, c.rop));
    EXPECT_EQ(Picture(legend), c.picture) << c.x << "," << c.y << " " << c.w << "x" << c.h;
  }
  EXPECT_FALSE(PatBlt(dc, 0, 0, 2, 2, 0x00550009)) << "a raster operation this device does not do";
  // The last case painted nothing, so the surface still holds 7 everywhere and any paint from the
  // hollow brush would show.
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  EXPECT_TRUE(PatBlt(dc, 0, 0, 6, 4, PATCOPY));
  EXPECT_EQ(Pixel(0, 0), 7) << "a hollow brush paints nothing";
}

TEST_F(GdiDrawing, BlacknessIgnoresTheBrushAndTheChildDcArea) {
  UseSurface(10, 6);
  FillWith(7);
  // The origin (2,1) shifts the child's coordinates, and the clip, given in surface coordinates,
  // limits drawing to columns 2 to 5 and rows 1 to 3.
  HDC child = gdi::CreateSurfaceDC(&surface, {2, 1}, {2, 1, 6, 4});
  SelectObject(child, GetStockObject(WHITE_BRUSH));
  EXPECT_TRUE(PatBlt(child, 0, 0, 100, 100, BLACKNESS));
  EXPECT_EQ(Picture({{0, '.'}, {7, 's'}}),
            (std::vector<std::string>{"ssssssssss", "ss....ssss", "ss....ssss", "ss....ssss", "ssssssssss",
                                      "ssssssssss"}));
  gdi::SetSurfaceDCArea(child, {5, 3}, {5, 3, 7, 5});
  // With the origin at (5,3) this covers surface pixels (4,2) to (5,3), and the clip keeps only
  // (5,3). Pixel (4,2) stays 0 from the earlier black blit.
  EXPECT_TRUE(PatBlt(child, -1, -1, 2, 2, WHITENESS));
  EXPECT_EQ(Pixel(5, 3), 255) << "moved with its window";
  EXPECT_EQ(Pixel(4, 2), 0) << "outside the new area";
  gdi::DeleteSurfaceDC(child);
}

// The scene's step: a pen and a brush of a palette index each time, both
// deleted again; the fills land on the entry the realized palette mapped.
TEST_F(GdiDrawing, AThousandPaletteIndexStepsLeakNothing) {
  LogPaletteBlock block(235, PC_RESERVED);
  HPALETTE palette = CreatePalette(block.Get());
  HPALETTE previous = SelectPalette(dc, palette, FALSE);
  RealizePalette(dc);
  std::vector<std::uint8_t> mapped;
  // Records which system entry each palette index draws with, as the reference for the steps
  // below.
  for (int i = 0; i < 235; ++i) {
    HBRUSH brush = CreateSolidBrush(PALETTEINDEX(WORD(i)));
    SelectObject(dc, brush);
    PatBlt(dc, 0, 0, 1, 1, PATCOPY);
    mapped.push_back(Pixel(0, 0));
    DeleteObject(SelectObject(dc, GetStockObject(BLACK_BRUSH)));
  }
  // Taken when no pen or brush of the test is left, so each step has to bring the count back to
  // exactly this.
  const int live = gdi::LiveObjectCount();
  for (int step = 0; step < 1000; ++step) {
    const WORD index = WORD(step % 235);
    SelectObject(dc, CreatePen(PS_SOLID, 1, PALETTEINDEX(index)));
    SelectObject(dc, CreateSolidBrush(PALETTEINDEX(index)));
    // Wherever the apex falls in columns 0 to 12, pixel (8,6) is inside the triangle and shows the
    // brush.
    const POINT triangle[] = {{step % 13, 0}, {15, 7}, {0, 7}};
    ASSERT_TRUE(Polygon(dc, triangle, 3));
    ASSERT_EQ(Pixel(8, 6), mapped[index]) << "step " << step;
    // SelectObject hands back the step's brush, now out of the DC and therefore deletable.
    ASSERT_TRUE(DeleteObject(SelectObject(dc, GetStockObject(BLACK_BRUSH))));
    ASSERT_TRUE(DeleteObject(SelectObject(dc, GetStockObject(BLACK_PEN))));
  }
  EXPECT_EQ(gdi::LiveObjectCount(), live);
  // The palette also has to leave the DC before its deletion can succeed.
  SelectPalette(dc, previous, FALSE);
  RealizePalette(dc);
  EXPECT_TRUE(DeleteObject(palette));
}

TEST_F(GdiDrawing, SurfaceWhosePixelsDoNotFillItsSizeIsLeftAlone) {
  // The surface now claims 32 by 8 pixels but holds 128 bytes. Both calls still report success,
  // and neither writes a pixel.
  surface.width = 32;  // not through ResizeSurface
  const POINT square[] = {{0, 0}, {16, 0}, {16, 8}, {0, 8}};
  EXPECT_TRUE(Polygon(dc, square, 4));
  EXPECT_TRUE(PatBlt(dc, 0, 0, 16, 8, WHITENESS));
  surface.width = 16;
  EXPECT_EQ(AllPixels(), std::vector<std::uint8_t>(16 * 8, 0));
}

TEST_F(GdiDrawing, DrawingMarksTheSurfaceChanged) {
  // Only growth of the counter is checked, not by how much, so one call may raise it by more than
  // one.
  const std::uint64_t before = surface.generation;
  PatBlt(dc, 0, 0, 2, 2, WHITENESS);
  EXPECT_GT(surface.generation, before);
  const std::uint64_t afterPatBlt = surface.generation;
  const POINT square[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  Polygon(dc, square, 4);
  EXPECT_GT(surface.generation, afterPatBlt);
}
