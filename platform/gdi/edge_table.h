// A polygon's edges for scan conversion with an edge table, walked down the
// rows together: rasterizer.cpp fills between them, fill_and_outline.cpp
// draws the outline's lines along them at the same time.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/win32.h"

namespace gdi {

struct Vertex {
  std::int64_t x, y;
};

inline Vertex At(const win::POINT* points, std::size_t i, win::POINT origin) {
  return {std::int64_t(points[i].x) + origin.x, std::int64_t(points[i].y) + origin.y};
}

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

// The area's columns, as values the compiler keeps in registers (a store
// into the pixels could change the area for all it knows).
struct Columns {
  std::int64_t left, right;
};

// A polygon's edges, and those of them that cross the row being scanned.
// Reused from call to call, with room for every point's edge, so scanning
// allocates only when a polygon has more points than any before.
struct EdgeTable {
  std::vector<Edge> edges;   // by their first row
  std::vector<Edge> active;  // the edges crossing the current row, by x
};

// Fills table.edges with the polygon's edges that cross a pixel centre row
// inside the area, with their lines when the outline goes with the fill.
void BuildEdges(EdgeTable& table, const win::POINT* points, std::size_t count, win::POINT origin,
                const win::RECT& area, bool outline);

// The edges crossing the current row as Edge records (EdgeTable::active),
// for ScanEdges; edge_lanes.h keeps them as lanes.
struct ActiveEdges {
  std::vector<Edge>& edges;

  void Clear() { edges.clear(); }
  void Add(const Edge& e, std::size_t) { edges.push_back(e); }
  void RemoveEnded(win::LONG y) {
    std::erase_if(edges, [y](const Edge& e) { return e.endRow <= y; });
  }
  bool Empty() const { return edges.empty(); }
  win::LONG EarliestEnd(win::LONG until) const {
    for (const Edge& e : edges) until = std::min(until, e.endRow);
    return until;
  }
};

// Hands each run of rows [y, until) that the same edges cross to
// rows(active, y, until), which leaves them stepped to until; `active`
// holds the edges crossing the row (ActiveEdges or EdgeLanes), taken from
// `edges` (by their first row) as they begin.
template <class Active, class Rows>
void ScanEdges(const win::RECT& area, const std::vector<Edge>& edges, Active& active, Rows rows) {
  active.Clear();
  std::size_t next = 0;
  win::LONG y = edges.empty() ? area.bottom : edges.front().firstRow;
  while (y < area.bottom && (next < edges.size() || !active.Empty())) {
    if (active.Empty() && edges[next].firstRow > y) y = edges[next].firstRow;
    for (; next < edges.size() && edges[next].firstRow == y; ++next) active.Add(edges[next], next);
    active.RemoveEnded(y);
    if (active.Empty()) continue;
    // The active edges stay the same until one ends or another begins.
    const win::LONG until = active.EarliestEnd(next < edges.size() ? edges[next].firstRow : area.bottom);
    rows(active, y, until);
    y = until;
  }
}

// The same with the active edges as Edge records, handed to rows as a span.
template <class Rows>
void ScanEdges(const win::RECT& area, EdgeTable& table, Rows rows) {
  ActiveEdges active{table.active};
  ScanEdges(area, table.edges, active,
            [&](ActiveEdges& a, win::LONG y, win::LONG until) { rows(std::span<Edge>(a.edges), y, until); });
}

}  // namespace gdi
