// A polygon's fill and its outline in one colour, drawn in one pass: on
// each row the outline's pixels are those of the lines along the edges
// that cross it, read off the edges' own steps (EdgeLine), and of the
// lines' lowest rows; they mostly touch the fill's span, and the row is
// then one span.
#include <cstring>

#include "platform/gdi/edge_table.h"
#include "platform/gdi/line_rows.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/scan_work.h"

namespace gdi {
namespace {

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
  if (FitsLanes(e, rows)) return WalkEdgeByFours(e, rows, area, out);
  WalkEdgeByRow(e, rows, area, out);
}

Lanes Load(const std::int32_t* at) {
  Lanes lanes;
  std::memcpy(&lanes, at, sizeof lanes);
  return lanes;
}

// Mostly both lines touch the span between their edges, which is not
// empty: then the row is one span, found four rows at a time.
void JoinByFours(const EdgeRows& a, const EdgeRows& b, std::size_t rows, JoinedRows& joined) {
  for (std::size_t i = 0; i < rows; i += 4) {
    const Lanes ax = Load(&a.x[i]), bx = Load(&b.x[i]);
    const Lanes left = ax < bx ? ax : bx, right = ax < bx ? bx : ax;
    Lanes aFirst = Load(&a.first[i]), aEnd = Load(&a.end[i]);
    Lanes bFirst = Load(&b.first[i]), bEnd = Load(&b.end[i]);
    const Lanes aNone = aFirst >= aEnd, bNone = bFirst >= bEnd;  // no pixel: taken as the span
    aFirst = aNone ? left : aFirst, aEnd = aNone ? right : aEnd;
    bFirst = bNone ? left : bFirst, bEnd = bNone ? right : bEnd;
    const Lanes whole =
        (left < right) & (aFirst <= right) & (aEnd >= left) & (bFirst <= right) & (bEnd >= left);
    const Lanes first = aFirst < bFirst ? aFirst : bFirst, end = aEnd > bEnd ? aEnd : bEnd;
    Store(&joined.whole[i], whole);
    Store(&joined.first[i], first < left ? first : left);
    Store(&joined.end[i], end > right ? end : right);
  }
}

// Two edges, as every row of a triangle has: each edge is walked down the
// rows on its own, then the rows are put together.
template <class Writer>
void OutlinedRowsBetween(ScanWork& work, Edge& first, Edge& second, win::LONG y, win::LONG until, Columns area,
                         Writer& writer) {
  const auto rows = std::size_t(until - y);
  WalkEdge(first, rows, area, work.firstEdge);
  WalkEdge(second, rows, area, work.secondEdge);
  const EdgeRows &a = work.firstEdge, &b = work.secondEdge;
  const JoinedRows& joined = work.joined;
  JoinByFours(a, b, rows, work.joined);
  for (std::size_t i = 0; i < rows; ++i) {
    if (joined.whole[i] != 0) {
      writer.Span(win::LONG(y + i), joined.first[i], joined.end[i]);
      continue;
    }
    RowPieces<Writer> row{writer, win::LONG(y + i), std::min(a.x[i], b.x[i]), std::max(a.x[i], b.x[i])};
    row.Join(a.first[i], a.end[i]);
    row.Join(b.first[i], b.end[i]);
    row.Finish();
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

}  // namespace

template <class Writer>
void FillAndOutlinePolygon(ScanWork& work, const win::RECT& area, const win::POINT* points, std::size_t count,
                           win::POINT origin, Writer& writer) {
  const auto rows = std::size_t(std::max<win::LONG>(area.bottom - area.top, 0));
  work.firstEdge.Reserve(rows), work.secondEdge.Reserve(rows), work.joined.Reserve(rows);
  BuildEdges(work.table, points, count, origin, area, true);
  const RowWords words = work.rowBits.Prepare({area.left, area.right});
  DrawLineEnds(area, points, count, origin, writer);
  ScanInBits<true>(work.manyEdges, area, work.table.edges, words, writer,
                   [&](Edge& a, Edge& b, win::LONG y, win::LONG until) {
                     OutlinedRowsBetween(work, a, b, y, until, {area.left, area.right}, writer);
                   });
}

template void FillAndOutlinePolygon(ScanWork&, const win::RECT&, const win::POINT*, std::size_t, win::POINT,
                                    CoverWriter&);

}  // namespace gdi
