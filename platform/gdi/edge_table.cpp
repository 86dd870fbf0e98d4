#include "platform/gdi/edge_table.h"

#include <climits>

#include "platform/gdi/exact_math.h"

namespace gdi {
namespace {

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

}  // namespace

void BuildEdges(EdgeTable& table, const win::POINT* points, std::size_t count, win::POINT origin,
                const win::RECT& area, bool outline) {
  std::vector<Edge>& edges = table.edges;
  edges.clear();
  edges.reserve(count);
  table.active.reserve(count);
  Edge e{};
  for (std::size_t i = 0; i < count; ++i) {
    const Vertex from = At(points, i, origin), to = At(points, (i + 1) % count, origin);
    if (!MakeEdge(from, to, area, e)) continue;
    if (outline) AttachLine(e, from, to, area);
    edges.push_back(e);
  }
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.firstRow < b.firstRow; });
}

}  // namespace gdi
