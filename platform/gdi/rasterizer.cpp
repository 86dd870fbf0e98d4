// Scan conversion of filled polygons with an edge table. A pixel is in when
// its centre (x + 0.5, y + 0.5) has an odd number of edge crossings to its
// right; a centre exactly on an edge counts for the span that begins there.
#include <algorithm>
#include <climits>
#include <cstring>
#include <span>
#include <vector>

#include "platform/gdi/exact_math.h"
#include "platform/gdi/line_rows.h"
#include "platform/gdi/raster.h"

namespace gdi {
namespace {

// The outline's line along an edge, read off the edge's own steps (the two
// share the denominator 2 * dy): on each of the edge's rows the line's
// pixels begin or end at w = x + (r <= below) - (r > above) (AttachLine).
// A line nearer the vertical has the pixel w there; one nearer the
// horizontal the columns between the row before's w and this row's. Its
// end pixel may be taken too: in a closed outline the next line that has a
// length starts there.
struct EdgeLine {
  std::int64_t below = 0, above = 0;
  std::int64_t previous = 0;       // w on the row before
  std::int64_t low = 0, high = 0;  // the line's columns within the area: [low, high)
  bool steep = false;
};

// One non-horizontal edge, walking down its rows. For the row k rows below
// its top vertex the first pixel at or right of the crossing is
//   x = x0 + ceil(((2k + 1) * dx - dy) / d),  d = 2 * dy,
// kept as x and the remainder r = (x - x0) * d - ((2k + 1) * dx - dy) in [0, d).
struct Edge {
  std::int64_t x;
  std::int64_t r;
  std::int64_t d;
  std::int64_t stepX;  // 2 * dx = stepX * d + stepR, 0 <= stepR < d
  std::int64_t stepR;
  win::LONG firstRow;
  win::LONG endRow;
  EdgeLine line;  // when the fill is drawn with its outline

  // Without a branch: for a slope that is no fraction of a simple kind the
  // carry comes at random, and mispredicting it costs more than the rest.
  void Step() {
    r -= stepR;
    const std::int64_t borrow = -std::int64_t(r < 0);  // 0 or -1
    r += d & borrow;
    x += stepX - borrow;
  }
  // The line's pixels on the row, [first, end) (may be empty); once a row.
  void LineRun(std::int64_t& first, std::int64_t& end) {
    const std::int64_t w = x + (r <= line.below) - (r > line.above);
    const std::int64_t other = line.steep ? w + 1 : line.previous;
    line.previous = w;
    first = std::max(std::min(w, other), line.low);
    end = std::min(std::max(w, other), line.high);
  }
};

// Reused from call to call, with room for every point's edge, so filling
// allocates only when a polygon has more points than any before.
std::vector<Edge> edges;
std::vector<Edge> active;  // the edges crossing the current row, by x

struct Vertex {
  std::int64_t x, y;
};

Vertex At(const win::POINT* points, std::size_t i, win::POINT origin) {
  return {std::int64_t(points[i].x) + origin.x, std::int64_t(points[i].y) + origin.y};
}

struct Crossing {
  std::int64_t x, r;
};

// Where the edge from a (the top) by (dx, dy) crosses the centre of row y.
Crossing CrossingAt(Vertex a, std::int64_t dx, std::int64_t dy, std::int64_t y) {
  const std::int64_t t = 2 * (y - a.y) + 1, d = 2 * dy;
  const std::int64_t q = -FloorMulAddDiv(-t, dx, dy, d);
  // The remainder is small, so wrapping arithmetic gives it exactly.
  return {a.x + q, std::int64_t(std::uint64_t(q) * std::uint64_t(d) -
                                (std::uint64_t(t) * std::uint64_t(dx) - std::uint64_t(dy)))};
}

// The edge from a to b, if it crosses a pixel centre row inside the area.
bool MakeEdge(Vertex a, Vertex b, const win::RECT& area, Edge& e) {
  if (a.y == b.y) return false;
  if (a.y > b.y) std::swap(a, b);
  const std::int64_t first = std::max<std::int64_t>(a.y, area.top);
  const std::int64_t end = std::min<std::int64_t>(b.y, area.bottom);
  if (first >= end) return false;
  const std::int64_t dx = b.x - a.x, dy = b.y - a.y;
  const Crossing c = CrossingAt(a, dx, dy, first);
  e.x = c.x, e.r = c.r;
  e.d = 2 * dy;
  e.stepX = FloorDiv(2 * dx, e.d);
  e.stepR = 2 * dx - e.stepX * e.d;
  e.firstRow = win::LONG(first);
  e.endRow = win::LONG(end);
  return true;
}

// The line from `from` to `to` along edge e. With the top a, the bottom b,
// dx = b.x - a.x, dy = b.y - a.y and t = r + dx, the line's pixel on row k
// of a steep edge (dy > |dx|) is x + [t <= 0] - [t > d] drawn down from a
// to the right, x + [t < 0] down to the left, x - [t >= d] up from b to the
// right and x + [t <= 0] up to the left. On a flat edge the row's pixels
// end at x + [r < dy] (down to the right, up to the left) or x + [r <= dy]
// (the other two), the row before's end being this row's start.
void AttachLine(Edge& e, Vertex from, Vertex to, const win::RECT& area) {
  const bool down = from.y < to.y;
  const Vertex a = down ? from : to, b = down ? to : from;
  const std::int64_t dx = b.x - a.x, dy = b.y - a.y, d = 2 * dy;
  EdgeLine& line = e.line;
  const bool steep = dy > (dx >= 0 ? dx : -dx);
  line.steep = steep;
  line.low = std::max<std::int64_t>(std::min(a.x, b.x), area.left);
  line.high = std::min<std::int64_t>(std::max(a.x, b.x) + 1, area.right);
  if (steep) {
    line.below = (down == (dx >= 0) ? 0 : -1) - dx;
    line.above = (!down && dx >= 0 ? d - 1 : d) - dx;
    return;
  }
  line.below = down == (dx > 0) ? dy - 1 : dy;
  line.above = INT64_MAX;
  const Crossing before = CrossingAt(a, dx, dy, e.firstRow - 1);
  line.previous = before.x + (before.r <= line.below);
}

void BuildEdges(const win::POINT* points, std::size_t count, win::POINT origin, const win::RECT& area,
                bool outline) {
  edges.clear();
  edges.reserve(count);
  active.reserve(count);
  Edge e{};
  for (std::size_t i = 0; i < count; ++i) {
    const Vertex from = At(points, i, origin), to = At(points, (i + 1) % count, origin);
    if (!MakeEdge(from, to, area, e)) continue;
    if (outline) AttachLine(e, from, to, area);
    edges.push_back(e);
  }
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.firstRow < b.firstRow; });
}

// Active edges stay nearly sorted from row to row: insertion sort is linear then.
void SortByX(std::span<Edge> e) {
  for (std::size_t i = 1; i < e.size(); ++i) {
    if (e[i - 1].x <= e[i].x) continue;
    const Edge moving = e[i];
    std::size_t j = i;
    for (; j > 0 && e[j - 1].x > moving.x; --j) e[j] = e[j - 1];
    e[j] = moving;
  }
}

// The area's columns, as values the compiler keeps in registers (a store
// into the pixels could change the area for all it knows).
struct Columns {
  std::int64_t left, right;
};

// The pixels of a fill's span on a row and of the lines along its two
// edges, which mostly touch it: one span, and any run apart on its own.
template <class Writer>
struct RowPieces {
  Writer& writer;
  win::LONG y;
  std::int64_t left, right;  // the span, cut to the area

  [[gnu::always_inline]] void Join(std::int64_t first, std::int64_t end) {
    if (first >= end) return;
    if (left >= right) {
      left = first, right = end;
    } else if (first <= right && end >= left) {
      left = std::min(left, first), right = std::max(right, end);
    } else {
      writer.Span(y, int(first), int(end));
    }
  }
  [[gnu::always_inline]] void Finish() {
    if (left < right) writer.Span(y, int(left), int(right));
  }
};

// The fill between edges a and b (a left of b), with their lines.
template <bool kOutline, class Writer>
[[gnu::always_inline]] inline RowPieces<Writer> Between(Edge& a, Edge& b, win::LONG y, Columns area, Writer& writer) {
  RowPieces<Writer> pair{writer, y, std::clamp(a.x, area.left, area.right), std::clamp(b.x, area.left, area.right)};
  if constexpr (kOutline) {
    std::int64_t first, end;
    a.LineRun(first, end), pair.Join(first, end);
    b.LineRun(first, end), pair.Join(first, end);
  }
  return pair;
}

// Two edges, as every row of a triangle has: one span a row, between them
// in whichever order they cross it. They are stepped as copies, kept in
// registers, and put back for the rows after.
template <class Writer>
void FillRowsBetween(Edge& first, Edge& second, win::LONG y, win::LONG until, Columns area, Writer& writer) {
  Edge a = first, b = second;
  for (; y < until; ++y) {
    const std::int64_t left = std::clamp(std::min(a.x, b.x), area.left, area.right);
    const std::int64_t right = std::clamp(std::max(a.x, b.x), area.left, area.right);
    if (left < right) writer.Span(y, int(left), int(right));
    a.Step();
    b.Step();
  }
  first = a, second = b;
}

// An edge down a run of rows, a row a slot: its crossing cut to the area,
// and its line's pixels. Room for a last group of four rows.
struct EdgeRows {
  std::vector<std::int32_t> x, first, end;

  void Reserve(std::size_t rows) {
    if (x.size() >= rows + 4) return;
    x.resize(rows + 4), first.resize(rows + 4), end.resize(rows + 4);
  }
};
EdgeRows rowsOfFirst, rowsOfSecond;  // reused, grown to the longest run of rows

using Lanes = std::int32_t __attribute__((vector_size(16)));

Lanes Broadcast(std::int64_t value) {
  const auto v = std::int32_t(value);
  return Lanes{v, v, v, v};
}

void Store(std::int32_t* at, Lanes lanes) { std::memcpy(at, &lanes, sizeof lanes); }

// Whether every number of the edge on those rows fits a 32-bit lane, as it
// does for a polygon on the screen: then four rows are walked at once.
bool FitsLanes(const Edge& e, std::size_t rows) {
  constexpr std::int64_t kLimit = std::int64_t{1} << 28;
  const std::int64_t last = e.x + std::int64_t(rows + 4) * (e.stepX + (e.stepX >= 0 ? 1 : -1));
  return e.d < kLimit && e.stepX > -kLimit / 8 && e.stepX < kLimit / 8 && e.x > -kLimit && e.x < kLimit &&
         last > -kLimit && last < kLimit && e.line.previous > -kLimit && e.line.previous < kLimit;
}

void WalkEdgeByRow(Edge& e, std::size_t rows, Columns area, EdgeRows& out) {
  for (std::size_t i = 0; i < rows; ++i, e.Step()) {
    std::int64_t first, end;
    e.LineRun(first, end);
    out.x[i] = std::int32_t(std::clamp(e.x, area.left, area.right));
    out.first[i] = std::int32_t(first), out.end[i] = std::int32_t(end);
  }
}

// Lane j holds row i + j; each lane steps four rows at a time.
void WalkEdgeByFours(Edge& e, std::size_t rows, Columns area, EdgeRows& out) {
  Lanes x, r;
  Edge s = e;
  for (int j = 0; j < 4; ++j, s.Step()) x[j] = std::int32_t(s.x), r[j] = std::int32_t(s.r);
  // Four rows: 8 * dx = stepX4 * d + stepR4.
  const std::int64_t carried = 4 * e.stepR / e.d;
  const Lanes d = Broadcast(e.d), stepX = Broadcast(4 * e.stepX + carried),
              stepR = Broadcast(4 * e.stepR - carried * e.d);
  const Lanes below = Broadcast(e.line.below),
              above = Broadcast(std::min<std::int64_t>(e.line.above, INT32_MAX));
  const Lanes low = Broadcast(e.line.low), high = Broadcast(e.line.high);
  const Lanes left = Broadcast(area.left), right = Broadcast(area.right);
  const Lanes steep = Broadcast(e.line.steep ? -1 : 0);
  Lanes before = Broadcast(e.line.previous), lastX = x, lastR = r;
  for (std::size_t i = 0; i < rows; i += 4) {
    const Lanes w = x + 1 + (r > below) + (r > above);
    const Lanes previous = __builtin_shufflevector(before, w, 3, 4, 5, 6);
    const Lanes other = ((w + 1) & steep) | (previous & ~steep);
    const Lanes lo = other < w ? other : w, hi = other < w ? w : other;
    Store(&out.first[i], lo < low ? low : lo);
    Store(&out.end[i], hi > high ? high : hi);
    const Lanes clamped = x < left ? left : x;
    Store(&out.x[i], clamped > right ? right : clamped);
    before = w, lastX = x, lastR = r;
    r -= stepR;
    const Lanes borrow = r < 0;
    r += d & borrow;
    x += stepX - borrow;
  }
  // The edge on the row after these: a lane of the last four or of the next.
  const std::size_t rest = rows % 4;
  e.x = rest == 0 ? x[0] : lastX[rest];
  e.r = rest == 0 ? r[0] : lastR[rest];
  e.line.previous = before[rest == 0 ? 3 : rest - 1];
}

void WalkEdge(Edge& e, std::size_t rows, Columns area, EdgeRows& out) {
  out.Reserve(rows);
  if (FitsLanes(e, rows)) return WalkEdgeByFours(e, rows, area, out);
  WalkEdgeByRow(e, rows, area, out);
}

Lanes Load(const std::int32_t* at) {
  Lanes lanes;
  std::memcpy(&lanes, at, sizeof lanes);
  return lanes;
}

// Mostly both lines touch the span between their edges, which is not
// empty: then the row is one span, found four rows at a time. `whole` says
// where, -1 or 0.
void JoinByFours(const EdgeRows& a, const EdgeRows& b, std::size_t rows, EdgeRows& joined) {
  joined.Reserve(rows);
  for (std::size_t i = 0; i < rows; i += 4) {
    const Lanes ax = Load(&a.x[i]), bx = Load(&b.x[i]);
    const Lanes left = ax < bx ? ax : bx, right = ax < bx ? bx : ax;
    Lanes aFirst = Load(&a.first[i]), aEnd = Load(&a.end[i]);
    Lanes bFirst = Load(&b.first[i]), bEnd = Load(&b.end[i]);
    const Lanes aNone = aFirst >= aEnd, bNone = bFirst >= bEnd;  // no pixel: taken as the span
    aFirst = aNone ? left : aFirst, aEnd = aNone ? right : aEnd;
    bFirst = bNone ? left : bFirst, bEnd = bNone ? right : bEnd;
    const Lanes whole = (left < right) & (aFirst <= right) & (aEnd >= left) & (bFirst <= right) & (bEnd >= left);
    const Lanes first = aFirst < bFirst ? aFirst : bFirst, end = aEnd > bEnd ? aEnd : bEnd;
    Store(&joined.x[i], whole);
    Store(&joined.first[i], first < left ? first : left);
    Store(&joined.end[i], end > right ? end : right);
  }
}

EdgeRows rowsJoined;

// The same with the edges' lines: each edge is walked down the rows on its
// own, then the rows are put together.
template <class Writer>
void OutlinedRowsBetween(Edge& first, Edge& second, win::LONG y, win::LONG until, Columns area,
                         Writer& writer) {
  const auto rows = std::size_t(until - y);
  WalkEdge(first, rows, area, rowsOfFirst);
  WalkEdge(second, rows, area, rowsOfSecond);
  const EdgeRows &a = rowsOfFirst, &b = rowsOfSecond, &joined = rowsJoined;
  JoinByFours(a, b, rows, rowsJoined);
  for (std::size_t i = 0; i < rows; ++i) {
    if (joined.x[i] != 0) {
      writer.Span(win::LONG(y + i), joined.first[i], joined.end[i]);
      continue;
    }
    RowPieces<Writer> row{writer, win::LONG(y + i), std::min(a.x[i], b.x[i]), std::max(a.x[i], b.x[i])};
    row.Join(a.first[i], a.end[i]);
    row.Join(b.first[i], b.end[i]);
    row.Finish();
  }
}

// Rows [y, until) crossed by the same edges. The edges are passed as a span
// (a copy of pointer and size), so the loop keeps them in registers: the
// stores into the rows could otherwise change any global, such as `active`.
template <bool kOutline, class Writer>
void FillRows(std::span<Edge> e, win::LONG y, win::LONG until, Columns area, Writer& writer) {
  if (e.size() == 2 && kOutline) return OutlinedRowsBetween(e[0], e[1], y, until, area, writer);
  if (e.size() == 2) return FillRowsBetween(e[0], e[1], y, until, area, writer);
  for (; y < until; ++y) {
    SortByX(e);
    for (std::size_t i = 0; i + 1 < e.size(); i += 2) Between<kOutline>(e[i], e[i + 1], y, area, writer).Finish();
    for (Edge& edge : e) edge.Step();
  }
}

// The outline's pixels on the rows no edge of the fill walks: each line's
// lowest row (a level line's only one).
template <class Writer>
void DrawLineEnds(const win::RECT& area, const win::POINT* points, std::size_t count, win::POINT origin,
                  Writer& writer) {
  for (std::size_t i = 0; i < count; ++i) {
    const Vertex from = At(points, i, origin), to = At(points, (i + 1) % count, origin);
    const std::int64_t row = std::max(from.y, to.y);
    if (row < area.top || row >= area.bottom) continue;
    LineRows line;
    line.Start({from.x, from.y}, {to.x, to.y});
    line.Seek(row);
    std::int64_t left, right;
    line.Run(area.left, area.right, left, right);
    if (left < right) writer.Span(int(row), int(left), int(right));
  }
}

template <bool kOutline, class Writer>
void Scan(const win::RECT& area, const win::POINT* points, std::size_t count, win::POINT origin, Writer& writer) {
  BuildEdges(points, count, origin, area, kOutline);
  if constexpr (kOutline) DrawLineEnds(area, points, count, origin, writer);
  active.clear();
  std::size_t next = 0;
  win::LONG y = edges.empty() ? area.bottom : edges.front().firstRow;
  while (y < area.bottom && (next < edges.size() || !active.empty())) {
    if (active.empty() && edges[next].firstRow > y) y = edges[next].firstRow;
    while (next < edges.size() && edges[next].firstRow == y) active.push_back(edges[next++]);
    std::erase_if(active, [y](const Edge& e) { return e.endRow <= y; });
    if (active.empty()) continue;
    // The active edges stay the same until one ends or another begins.
    win::LONG until = next < edges.size() ? edges[next].firstRow : area.bottom;
    for (const Edge& e : active) until = std::min(until, e.endRow);
    FillRows<kOutline>(active, y, until, {area.left, area.right}, writer);
    y = until;
  }
}

}  // namespace

template <class Writer>
void FillPolygon(const win::RECT& area, const win::POINT* points, std::size_t count, win::POINT origin,
                 Writer& writer) {
  Scan<false>(area, points, count, origin, writer);
}

template <class Writer>
void FillAndOutlinePolygon(const win::RECT& area, const win::POINT* points, std::size_t count, win::POINT origin,
                           Writer& writer) {
  Scan<true>(area, points, count, origin, writer);
}

template void FillPolygon(const win::RECT&, const win::POINT*, std::size_t, win::POINT, DirectWriter&);
template void FillPolygon(const win::RECT&, const win::POINT*, std::size_t, win::POINT, CoverWriter&);
template void FillAndOutlinePolygon(const win::RECT&, const win::POINT*, std::size_t, win::POINT, CoverWriter&);

}  // namespace gdi
