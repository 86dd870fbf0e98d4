// One row of a polygon's many-edged rows, its edges in lanes
// (edge_lanes.h): each edge's crossing and, with kLines, its line's pixels
// found and every edge stepped to the next row; then, unless the row has
// nothing to give, the crossings toggled and the lines' pixels added in the
// row's words (row_words.h). In the vector registers chosen (vector_ways.h).
#pragma once

#include "platform/gdi/edge_lanes.h"
#include "platform/gdi/row_words.h"

namespace gdi {

// The columns the row's crossings and runs lie in, [first, last]: every
// pixel the row has lies there (the crossings' parity is even outside).
// longRuns: a line's run reaches past the word after its first.
struct RowReach {
  std::int64_t first, last;
  bool longRuns;
};

// Leaves each edge's column, first and last in the lanes for MarkLaneRow.
template <class T, bool kLines>
RowReach StepLaneRow(EdgeLanes<T>& lanes, const RowWords& words);

template <class T, bool kLines>
void MarkLaneRow(const EdgeLanes<T>& lanes, const RowWords& words, bool longRuns);

}  // namespace gdi
