// Scan conversion of filled polygons with an edge table. A pixel is in when
// its centre (x + 0.5, y + 0.5) has an odd number of edge crossings to its
// right; a centre exactly on an edge counts for the span that begins there.
#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "platform/gdi/exact_math.h"
#include "platform/gdi/raster.h"

namespace gdi {
namespace {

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

  // Without a branch: for a slope that is no fraction of a simple kind the
  // carry comes at random, and mispredicting it costs more than the rest.
  void Step() {
    r -= stepR;
    const std::int64_t borrow = -std::int64_t(r < 0);  // 0 or -1
    r += d & borrow;
    x += stepX - borrow;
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

// The edge from a to b, if it crosses a pixel centre row inside the area.
bool MakeEdge(Vertex a, Vertex b, const win::RECT& area, Edge& e) {
  if (a.y == b.y) return false;
  if (a.y > b.y) std::swap(a, b);
  const std::int64_t first = std::max<std::int64_t>(a.y, area.top);
  const std::int64_t end = std::min<std::int64_t>(b.y, area.bottom);
  if (first >= end) return false;
  const std::int64_t dx = b.x - a.x, dy = b.y - a.y;
  const std::int64_t t = 2 * (first - a.y) + 1;
  e.d = 2 * dy;
  const std::int64_t q = -FloorMulAddDiv(-t, dx, dy, e.d);
  // The remainder is small, so wrapping arithmetic gives it exactly.
  e.r = std::int64_t(std::uint64_t(q) * std::uint64_t(e.d) -
                     (std::uint64_t(t) * std::uint64_t(dx) - std::uint64_t(dy)));
  e.x = a.x + q;
  e.stepX = FloorDiv(2 * dx, e.d);
  e.stepR = 2 * dx - e.stepX * e.d;
  e.firstRow = win::LONG(first);
  e.endRow = win::LONG(end);
  return true;
}

void BuildEdges(const win::POINT* points, std::size_t count, win::POINT origin, const win::RECT& area) {
  edges.clear();
  edges.reserve(count);
  active.reserve(count);
  Edge e{};
  for (std::size_t i = 0; i < count; ++i) {
    if (MakeEdge(At(points, i, origin), At(points, (i + 1) % count, origin), area, e)) edges.push_back(e);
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

template <class Writer>
void FillSpans(std::span<const Edge> e, win::LONG y, const win::RECT& area, Writer& writer) {
  for (std::size_t i = 0; i + 1 < e.size(); i += 2) {
    const std::int64_t left = std::clamp<std::int64_t>(e[i].x, area.left, area.right);
    const std::int64_t right = std::clamp<std::int64_t>(e[i + 1].x, area.left, area.right);
    if (left < right) writer.Span(y, int(left), int(right));
  }
}

// Two edges, as every row of a triangle has: one span a row, between them
// in whichever order they cross it. They are stepped as copies, kept in
// registers, and put back for the rows after.
template <class Writer>
void FillRowsBetween(Edge& first, Edge& second, win::LONG y, win::LONG until, const win::RECT& area,
                     Writer& writer) {
  Edge a = first, b = second;
  for (; y < until; ++y) {
    const std::int64_t left = std::clamp<std::int64_t>(std::min(a.x, b.x), area.left, area.right);
    const std::int64_t right = std::clamp<std::int64_t>(std::max(a.x, b.x), area.left, area.right);
    if (left < right) writer.Span(y, int(left), int(right));
    a.Step();
    b.Step();
  }
  first = a, second = b;
}

// Rows [y, until) crossed by the same edges. The edges are passed as a span
// (a copy of pointer and size), so the loop keeps them in registers: the
// stores into the rows could otherwise change any global, such as `active`.
template <class Writer>
void FillRows(std::span<Edge> e, win::LONG y, win::LONG until, const win::RECT& area, Writer& writer) {
  if (e.size() == 2) return FillRowsBetween(e[0], e[1], y, until, area, writer);
  for (; y < until; ++y) {
    SortByX(e);
    FillSpans(e, y, area, writer);
    for (Edge& edge : e) edge.Step();
  }
}

}  // namespace

template <class Writer>
void FillPolygon(const win::RECT& area, const win::POINT* points, std::size_t count, win::POINT origin,
                 Writer& writer) {
  BuildEdges(points, count, origin, area);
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
    FillRows(active, y, until, area, writer);
    y = until;
  }
}

template void FillPolygon(const win::RECT&, const win::POINT*, std::size_t, win::POINT, DirectWriter&);
template void FillPolygon(const win::RECT&, const win::POINT*, std::size_t, win::POINT, GatherWriter&);

}  // namespace gdi
