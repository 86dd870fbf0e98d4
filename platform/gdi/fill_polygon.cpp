// Scan conversion of filled polygons with an edge table (edge_table.h). A
// pixel is in when its centre (x + 0.5, y + 0.5) has an odd number of edge
// crossings to its right; a centre exactly on an edge counts for the span
// that begins there.
#include "platform/gdi/edge_table.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/scan_work.h"

namespace gdi {
namespace {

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

// Rows that more edges cross, each as the spans between its crossings sorted.
template <class Writer>
void FillRowsBySpans(std::span<Edge> e, win::LONG y, win::LONG until, Columns area, Writer& writer) {
  for (; y < until; ++y) {
    SortByX(e);
    for (std::size_t i = 0; i + 1 < e.size(); i += 2) {
      const std::int64_t left = std::clamp(e[i].x, area.left, area.right);
      const std::int64_t right = std::clamp(e[i + 1].x, area.left, area.right);
      if (left < right) writer.Span(y, int(left), int(right));
    }
    for (Edge& edge : e) edge.Step();
  }
}

// Rows [y, until) crossed by the same edges, drawn at once. The edges are
// passed as a span (a copy of pointer and size), so the loop keeps them in
// registers: the stores into the rows could otherwise change the edge table
// they live in.
template <class Writer>
void FillRows(std::span<Edge> e, win::LONG y, win::LONG until, Columns area, Writer& writer) {
  if (e.size() == 2) return FillRowsBetween(e[0], e[1], y, until, area, writer);
  FillRowsBySpans(e, y, until, area, writer);
}

}  // namespace

template <class Writer>
void FillPolygon(ScanWork& work, const win::RECT& area, const win::POINT* points, std::size_t count,
                 win::POINT origin, Writer& writer) {
  BuildEdges(work.table, points, count, origin, area, false);
  const Columns columns{area.left, area.right};
  if constexpr (Writer::kRowsInBits) {
    ScanInBits<false>(work.manyEdges, area, work.table.edges, work.rowBits.Prepare(columns), writer,
                      [&](Edge& a, Edge& b, win::LONG y, win::LONG until) {
                        FillRowsBetween(a, b, y, until, columns, writer);
                      });
  } else {
    ScanEdges(area, work.table,
              [&](std::span<Edge> e, win::LONG y, win::LONG until) { FillRows(e, y, until, columns, writer); });
  }
}

template void FillPolygon(ScanWork&, const win::RECT&, const win::POINT*, std::size_t, win::POINT,
                          DirectWriter&);
template void FillPolygon(ScanWork&, const win::RECT&, const win::POINT*, std::size_t, win::POINT,
                          CoverWriter&);

}  // namespace gdi
