#include <climits>
#include <random>

#include "tests/support/gdi_fixture.h"

using namespace win;

namespace {

constexpr std::uint8_t kFill = 249;  // red
constexpr std::uint8_t kPen = 252;   // blue
const std::map<std::uint8_t, char> kLegend = {{0, '.'}, {kFill, '#'}, {kPen, 'o'}};

using Wide = __int128;

struct Edge {
  std::int64_t x0, y0, x1, y1;
};

// The modulo joins the last point to the first, so n points give n edges, two points give a
// segment there and back, and an empty list gives none.
std::vector<Edge> EdgesOf(const std::vector<POINT>& points, POINT origin) {
  std::vector<Edge> edges;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const POINT a = points[i], b = points[(i + 1) % points.size()];
    // Widened before the origin is added, because INT_MAX + 3 would overflow a LONG.
    edges.push_back({std::int64_t(a.x) + origin.x, std::int64_t(a.y) + origin.y, std::int64_t(b.x) + origin.x,
                     std::int64_t(b.y) + origin.y});
  }
  return edges;
}

// The plain definition: a pixel is filled when an odd number of edges cross
// the row through its centre strictly right of the centre.
bool ReferenceInside(const std::vector<Edge>& edges, std::int64_t px, std::int64_t py) {
  int crossings = 0;
  for (Edge e : edges) {
    // Row centres lie at half-integers, so a horizontal edge cannot cross one. Skipping it also
    // keeps dy above zero below.
    if (e.y0 == e.y1) continue;
    if (e.y0 > e.y1) std::swap(e.x0, e.x1), std::swap(e.y0, e.y1);
    // An edge from y 1 to 5 covers rows 1 to 4, and one going on from 5 takes row 5, so no row
    // counts a shared corner twice.
    if (py < e.y0 || py >= e.y1) continue;
    const Wide dx = e.x1 - e.x0, dy = e.y1 - e.y0;
    // Compares the crossing x0 + (py + 0.5 - y0) * dx / dy with px + 0.5, both multiplied by 2 *
    // dy so that nothing is rounded. For the edge (7,1)-(1,5) on row 1 the left side is 56 - 6 =
    // 50: column 5 gives 44 and counts the edge, column 6 gives 52 and does not. The products can
    // reach about 2^64, hence Wide.
    if (Wide(2 * e.x0) * dy + Wide(2 * py + 1 - 2 * e.y0) * dx > Wide(2 * px + 1) * dy) ++crossings;
  }
  return crossings % 2 == 1;
}

// The plain definition of a line, column by column (row by row when steep):
// step k of n along the major axis, minor offset round(k * minor / major).
void ReferenceLine(const Edge& e, const RECT& area, std::vector<std::uint8_t>& pixels, int width,
                   std::uint8_t color) {
  const std::int64_t dx = e.x1 - e.x0, dy = e.y1 - e.y0;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const std::int64_t major = xMajor ? std::llabs(dx) : std::llabs(dy),
                     minor = xMajor ? std::llabs(dy) : std::llabs(dx);
  const int majorSign = (xMajor ? dx : dy) >= 0 ? 1 : -1, minorSign = (xMajor ? dy : dx) >= 0 ? 1 : -1;
  const std::int64_t majorStart = xMajor ? e.x0 : e.y0, minorStart = xMajor ? e.y0 : e.x0;
  const std::int64_t lo = xMajor ? area.left : area.top, hi = xMajor ? area.right : area.bottom;
  // Walks the area and not the edge, so an edge billions of steps long costs no more than a short
  // one.
  for (std::int64_t a = lo; a < hi; ++a) {
    const std::int64_t k = (a - majorStart) * majorSign;
    // Step k == major is the far end, left to the next edge, which starts there. A zero-length
    // edge has major 0 and is dropped here, before the division by major.
    if (k < 0 || k >= major) continue;
    // Rounds to nearest, with halves going away from the start. For (1,1)-(5,3), major 4 and minor
    // 2, steps 0 to 3 give offsets 0, 1, 1, 2.
    const Wide m = (Wide(2 * k) * minor + major) / (2 * Wide(major));
    const std::int64_t b = minorStart + minorSign * std::int64_t(m);
    const std::int64_t x = xMajor ? a : b, y = xMajor ? b : a;
    if (x >= area.left && x < area.right && y >= area.top && y < area.bottom) pixels[y * width + x] = color;
  }
}

// The picture of a polygon by the plain definitions, on a black surface of
// width x height: filled, outlined, or both in the fill's colour.
std::vector<std::uint8_t> ReferencePicture(const std::vector<Edge>& edges, const RECT& area, int width, int height,
                                           bool fill, bool outline) {
  std::vector<std::uint8_t> expected(std::size_t(width) * height, 0);
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (fill && ReferenceInside(edges, x, y)) expected[y * width + x] = kFill;
    }
  }
  if (outline) {
    for (const Edge& e : edges) ReferenceLine(e, area, expected, width, fill ? kFill : kPen);
  }
  return expected;
}

}  // namespace

class GdiPolygon : public GdiTest {
 protected:
  HBRUSH brush = nullptr;
  HPEN pen = nullptr;

  void SetUp() override {
    GdiTest::SetUp();
    brush = CreateSolidBrush(RGB(255, 0, 0));
    pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  }

  void TearDown() override {
    gdi::DeleteSurfaceDC(dc);  // lets go of the pen and brush
    dc = nullptr;
    DeleteObject(brush);
    DeleteObject(pen);
    GdiTest::TearDown();
  }

  // Draws on a fresh black surface of that size; fill and outline as asked.
  std::vector<std::string> Draw(int width, int height, const std::vector<POINT>& points, bool fill,
                                bool outline) {
    UseSurface(width, height);
    // Both objects are selected on each call. A null stock object switches its part off, while
    // skipping the selection would leave that part to whatever the DC already held.
    SelectObject(dc, fill ? static_cast<HGDIOBJ>(brush) : GetStockObject(NULL_BRUSH));
    SelectObject(dc, outline ? static_cast<HGDIOBJ>(pen) : GetStockObject(NULL_PEN));
    EXPECT_TRUE(Polygon(dc, points.data(), int(points.size())));
    return Picture(kLegend);
  }
};

TEST_F(GdiPolygon, TriangleFillsPixelsWhoseCentresLieInside) {
  const std::vector<POINT> triangle = {{1, 1}, {7, 1}, {1, 5}};
  EXPECT_EQ(
      Draw(8, 6, triangle, true, false),
      (std::vector<std::string>{"........", ".#####..", ".####...", ".##.....", ".#......", "........"}));
  EXPECT_EQ(Draw(8, 6, triangle, true, true), (std::vector<std::string>{"........", ".ooooooo", ".o###oo.",
                                                                        ".o#.o...", ".ooo....", ".o......"}));
  EXPECT_EQ(
      Draw(8, 6, triangle, false, true),
      (std::vector<std::string>{"........", ".ooooooo", ".o...oo.", ".o..o...", ".ooo....", ".o......"}));
}

TEST_F(GdiPolygon, LeftAndTopEdgesAreInRightAndBottomEdgesOut) {
  EXPECT_EQ(Draw(6, 5, {{1, 1}, {5, 1}, {5, 4}, {1, 4}}, true, false),
            (std::vector<std::string>{"......", ".####.", ".####.", ".####.", "......"}));
  // A diagonal through pixel centres belongs to the half it is the left edge of,
  // so the two halves of a square cover it once.
  EXPECT_EQ(Draw(4, 4, {{0, 0}, {4, 4}, {0, 4}}, true, false),
            (std::vector<std::string>{"....", "#...", "##..", "###."}));
  // On row 1 the diagonal crosses at 1.5, exactly the centre of column 1. That is not strictly
  // right of the centre, so the half above loses this pixel and this half gains it.
  EXPECT_EQ(Draw(4, 4, {{0, 0}, {4, 0}, {4, 4}}, true, false),
            (std::vector<std::string>{"####", ".###", "..##", "...#"}));
}

TEST_F(GdiPolygon, SelfIntersectingPolygonsFillAlternately) {
  // On row 0 the sides cross at 0 and 8 and the diagonals at about 0.67 and 7.33. Column 0 has
  // three crossings to its right and is filled, column 1 has two and stays empty, column 7 has one
  // and is filled.
  EXPECT_EQ(
      Draw(8, 6, {{0, 0}, {8, 6}, {8, 0}, {0, 6}}, true, false),
      (std::vector<std::string>{"#......#", "##....##", "###..###", "###..###", "##....##", "#......#"}));
  // A square walked round twice crosses every row twice on each side.
  EXPECT_EQ(Draw(4, 4, {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {4, 0}, {4, 4}, {0, 4}}, true, false),
            (std::vector<std::string>{"....", "....", "....", "...."}));
  // A five-pointed star: the arms are filled, the pentagon in the middle is not.
  Draw(40, 40, {{20, 1}, {31, 37}, {2, 14}, {38, 14}, {9, 37}}, true, false);
  EXPECT_EQ(Pixel(20, 20), 0);
  EXPECT_EQ(Pixel(20, 5), kFill);
  EXPECT_EQ(Pixel(5, 15), kFill);
  EXPECT_EQ(Pixel(29, 33), kFill);
}

TEST_F(GdiPolygon, FewerThanTwoPointsDrawNothingTwoDrawASegment) {
  const POINT points[] = {{1, 1}, {5, 3}};
  UseSurface(8, 5);
  EXPECT_FALSE(Polygon(dc, points, 1));
  EXPECT_FALSE(Polygon(dc, points, 0));
  EXPECT_FALSE(Polygon(dc, points, -3));
  EXPECT_FALSE(Polygon(dc, nullptr, 3));
  EXPECT_EQ(Picture(kLegend), (std::vector<std::string>(5, "........")));
  // The outline runs there and back. Halves round away from each start, so the way out passes
  // (2,2) and (4,3) where the way back passes (2,1) and (4,2), and both sets appear. The fill
  // encloses nothing.
  EXPECT_EQ(Draw(8, 5, {{1, 1}, {5, 3}}, true, true),
            (std::vector<std::string>{"........", ".oo.....", "..ooo...", "....oo..", "........"}));
}

TEST_F(GdiPolygon, ClippedAtTheSurfaceEdgesWithoutWrapping) {
  EXPECT_EQ(Draw(8, 4, {{4, 0}, {8, 0}, {8, 4}, {4, 4}}, true, true),
            (std::vector<std::string>{"....oooo", "....o###", "....o###", "....o###"}));
  // All four sides lie outside the surface, so only fill may show and no pen pixel may be pulled
  // in to the border.
  EXPECT_EQ(Draw(6, 4, {{-3, -2}, {9, -2}, {9, 8}, {-3, 8}}, true, true),
            (std::vector<std::string>(4, "######")));
}

// Rows that four edges cross, one of them coming in from far right of the
// surface in steps longer than it is wide: the row is filled from where it
// comes in, though the other edges stay far off.
TEST_F(GdiPolygon, AnEdgeComingInFromFarOffInLongStepsFillsFromWhereItEnters) {
  const std::vector<POINT> points = {{6000, 0}, {0, 20}, {8000, 20}, {8000, 0}, {8100, 20}, {8100, 0}};
  Draw(256, 24, points, true, false);
  EXPECT_EQ(AllPixels(), ReferencePicture(EdgesOf(points, {0, 0}), {0, 0, 256, 24}, 256, 24, true, false));
  EXPECT_EQ(Pixel(255, 19), kFill);
}

TEST_F(GdiPolygon, ChildDcDrawsOnlyInsideItsAreaAtItsOrigin) {
  UseSurface(16, 8);
  // The second argument is where the child's (0,0) lands on the surface. The third is its area in
  // surface coordinates, right and bottom excluded: columns 4 to 9, rows 2 to 5.
  HDC child = gdi::CreateSurfaceDC(&surface, {4, 2}, {4, 2, 10, 6});
  SelectObject(child, brush);
  SelectObject(child, GetStockObject(NULL_PEN));
  const POINT triangle[] = {{0, 0}, {3, 0}, {0, 3}};
  Polygon(child, triangle, 3);
  EXPECT_EQ(Picture(kLegend),
            (std::vector<std::string>{"................", "................", "....##..........",
                                      "....#...........", "................", "................",
                                      "................", "................"}));
  const POINT everything[] = {{-100, -100}, {100, -100}, {100, 100}, {-100, 100}};
  Polygon(child, everything, 4);
  EXPECT_EQ(Picture(kLegend),
            (std::vector<std::string>{"................", "................", "....######......",
                                      "....######......", "....######......", "....######......",
                                      "................", "................"}));
  gdi::DeleteSurfaceDC(child);
}

TEST_F(GdiPolygon, CoordinatesAtTheEndsOfTheRangeDoNotOverflow) {
  EXPECT_EQ(Draw(6, 3, {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}}, true,
                 true),
            (std::vector<std::string>(3, "######")));
  // From one end of the range to the other, rising by 4: halfway it stands at 2.
  EXPECT_EQ(Draw(8, 5, {{INT_MIN, 0}, {INT_MAX, 4}}, true, true),
            (std::vector<std::string>{"........", "........", "oooooooo", "........", "........"}));
}

// The fast rasteriser against the plain definitions above, on random polygons
// in a child DC whose area is cut by the surface: filled, outlined, and both
// in one colour, as the scene draws them (then the two are drawn together).
// A narrow field holds a row in one word of bits; a wide one of many
// vertices has rows that dozens of edges cross, over several words, cut
// off-word at both sides.
struct RandomField {
  int width, height;
  POINT origin;
  RECT clip;
  int mostPoints;
  int rounds, farFrom;  // rounds from farFrom on put some points far out of range
};

TEST_F(GdiPolygon, MatchesTheReferenceOnRandomPolygons) {
  std::mt19937 random(20240601);
  const HPEN fillColoredPen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  auto coordinate = [&](bool far, int lo, int hi) {
    return far ? LONG(std::uniform_int_distribution<std::int64_t>(INT_MIN, INT_MAX)(random))
               : LONG(std::uniform_int_distribution<int>(lo, hi)(random));
  };
  enum Mode { kFillOnly, kOutlineOnly, kBothInOneColor };
  const RandomField fields[] = {{64, 48, {3, 2}, {2, 1, 61, 45}, 12, 900, 700},
                                {300, 40, {-7, 1}, {5, 0, 290, 39}, 60, 300, 250}};
  for (const RandomField& field : fields) {
    const int width = field.width, height = field.height;
    for (int round = 0; round < field.rounds; ++round) {
      const bool someFar = round >= field.farFrom;
      const int count = std::uniform_int_distribution<int>(2, field.mostPoints)(random);
      std::vector<POINT> points;
      for (int i = 0; i < count; ++i) {
        const bool far = someFar && random() % 3 == 0;
        points.push_back({coordinate(far, -12, width + 6), coordinate(far, -10, height + 4)});
      }
      const std::vector<Edge> edges = EdgesOf(points, field.origin);
      for (Mode mode : {kFillOnly, kOutlineOnly, kBothInOneColor}) {
        const bool fill = mode != kOutlineOnly, outline = mode != kFillOnly;
        UseSurface(width, height);
        HDC child = gdi::CreateSurfaceDC(&surface, field.origin, field.clip);
        SelectObject(child, fill ? static_cast<HGDIOBJ>(brush) : GetStockObject(NULL_BRUSH));
        SelectObject(child, !outline                  ? GetStockObject(NULL_PEN)
                            : mode == kBothInOneColor ? static_cast<HGDIOBJ>(fillColoredPen)
                                                      : static_cast<HGDIOBJ>(pen));
        Polygon(child, points.data(), count);
        gdi::DeleteSurfaceDC(child);

        const RECT area = {field.clip.left, field.clip.top, std::min<LONG>(field.clip.right, width),
                           std::min<LONG>(field.clip.bottom, height)};
        ASSERT_EQ(AllPixels(), ReferencePicture(edges, area, width, height, fill, outline))
            << width << " wide, round " << round << ", mode " << mode;
      }
    }
  }
  DeleteObject(fillColoredPen);
}
