// One row of a polygon's many-edged rows, its edges in lanes
// (edge_lanes.h): each edge's crossing toggled and, with kLines, its line's
// pixels added in the row's words (row_words.h), then every edge stepped to
// the next row. In the vector registers chosen (vector_ways.h).
#pragma once

#include "platform/gdi/edge_lanes.h"
#include "platform/gdi/row_words.h"

namespace gdi {

// The words the row's toggles and runs lie in, within the area's.
struct RowReach {
  int from, to;
};

template <class T, bool kLines>
RowReach WalkLaneRow(EdgeLanes<T>& lanes, const RowWords& words);

}  // namespace gdi
