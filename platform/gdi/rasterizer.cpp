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

// The pixels of [left, right) and, with the outline, of the edges' lines on
// the row, which mostly touch it: one span, and any run apart on its own.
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

  [[gnu::always_inline]] void Join(Edge& edge) {
    std::int64_t first, end;
    edge.LineRun(first, end);
    if (first >= end) return;
    if (left >= right) {
      left = first, right = end;
    } else if (first <= right && end >= left) {
      left = std::min(left, first), right = std::max(right, end);
    } else {
      writer.Span(y, int(first), int(end));
    }
  }
};

// The fill between edges a and b (a left of b), with their lines.
template <bool kOutline, class Writer>
[[gnu::always_inline]] inline void Between(Edge& a, Edge& b, win::LONG y, Columns area, Writer& writer) {
  RowPieces<Writer> row{writer, y, std::clamp(a.x, area.left, area.right), std::clamp(b.x, area.left, area.right)};
  if constexpr (kOutline) row.Join(a), row.Join(b);
  if (row.left < row.right) writer.Span(y, int(row.left), int(row.right));
}

// Two edges, as every row of a triangle has: one span a row, between them
// in whichever order they cross it. They are stepped as copies, kept in
// registers, and put back for the rows after.
template <bool kOutline, class Writer>
void FillRowsBetween(Edge& first, Edge& second, win::LONG y, win::LONG until, Columns area, Writer& writer) {
  Edge a = first, b = second;
  for (; y < until; ++y) {
    if (a.x <= b.x) {
      Between<kOutline>(a, b, y, area, writer);
    } else {
      Between<kOutline>(b, a, y, area, writer);
    }
    a.Step();
    b.Step();
  }
  first = a, second = b;
}

// Rows [y, until) crossed by the same edges. The edges are passed as a span
// (a copy of pointer and size), so the loop keeps them in registers: the
// stores into the rows could otherwise change any global, such as `active`.
template <bool kOutline, class Writer>
void FillRows(std::span<Edge> e, win::LONG y, win::LONG until, Columns area, Writer& writer) {
  if (e.size() == 2) return FillRowsBetween<kOutline>(e[0], e[1], y, until, area, writer);
  for (; y < until; ++y) {
    SortByX(e);
    for (std::size_t i = 0; i + 1 < e.size(); i += 2) Between<kOutline>(e[i], e[i + 1], y, area, writer);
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
