// The working memory of the pixel walkers (raster.h), kept with a surface
// and reused from call to call: drawing allocates only when a polygon has
// more points, or an area more rows, than any before.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/edge_table.h"
#include "platform/gdi/row_bits.h"

namespace gdi {

// Room for rows and a last group of four in each column.
template <class... Columns>
void ReserveRows(std::size_t rows, Columns&... columns) {
  if (((columns.size() >= rows + 4) && ...)) return;
  (columns.resize(rows + 4), ...);
}

// An edge down a run of rows, a row a slot: its crossing cut to the area,
// and its line's pixels [first, end).
struct EdgeRows {
  std::vector<std::int32_t> x, first, end;

  void Reserve(std::size_t rows) { ReserveRows(rows, x, first, end); }
};

// Two edges' rows put together: where `whole` is set (-1), the row's pixels
// are the one span [first, end).
struct JoinedRows {
  std::vector<std::int32_t> whole, first, end;

  void Reserve(std::size_t rows) { ReserveRows(rows, whole, first, end); }
};

struct ScanWork {
  EdgeTable table;
  RowBits rowBits;                 // rows that more than two edges cross
  ManyEdges manyEdges;             // their edges
  EdgeRows firstEdge, secondEdge;  // a fill with its outline between two edges
  JoinedRows joined;
};

}  // namespace gdi
