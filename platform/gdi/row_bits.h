// The rows of a polygon that more than two edges cross (a self-intersecting
// polygon's) found in bits (row_words.h), with no sorting of the crossings,
// and taken into the cover word by word; the edges are stepped in lanes
// (edge_lanes.h, lane_rows.h).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gdi/edge_lanes.h"
#include "platform/gdi/edge_table.h"
#include "platform/gdi/lane_rows.h"
#include "platform/gdi/row_words.h"

namespace gdi {

// Rows that two edges cross go to between(a, b, y, until) as Edge records,
// which it leaves stepped to until.
template <bool kLines, class T, class Writer, class Between>
void ScanLanes(EdgeLanes<T>& lanes, const win::RECT& area, const std::vector<Edge>& edges,
               const RowWords words, Writer& writer, Between between) {
  lanes.Reserve(edges.size());
  ScanEdges(area, edges, lanes, [&](EdgeLanes<T>& active, win::LONG y, win::LONG until) {
    if (active.Count() == 2) {
      Edge a = active.Take(0, edges), b = active.Take(1, edges);
      between(a, b, y, until);
      active.Give(0, a), active.Give(1, b);
      return;
    }
    active.FillVector();
    for (; y < until; ++y) {
      const RowReach reach = StepLaneRow<T, kLines>(active, words);
      // Most rows of the earlier polygons of a resolve are covered whole by
      // the later ones: their marks would give nothing.
      if (writer.Covers(y, reach.first, std::min(reach.last, words.right - 1))) continue;
      MarkLaneRow<T, kLines>(active, words, reach.longRuns);
      words.Finish(y, int(reach.first >> 6), int(std::min<std::int64_t>(reach.last >> 6, words.lastWord)),
                   writer);
    }
  });
}

// The polygon's edges (an EdgeTable's, by their first row) in the narrowest
// lanes their numbers fit; with kLines the outline's runs go with the fill.
template <bool kLines, class Writer, class Between>
void ScanInBits(ManyEdges& many, const win::RECT& area, const std::vector<Edge>& edges, const RowWords words,
                Writer& writer, Between between) {
  if (EdgeLanes<std::int16_t>::Fit(edges, words.past))
    return ScanLanes<kLines>(many.narrow, area, edges, words, writer, between);
  if (EdgeLanes<std::int32_t>::Fit(edges, words.past))
    return ScanLanes<kLines>(many.middle, area, edges, words, writer, between);
  ScanLanes<kLines>(many.wide, area, edges, words, writer, between);
}

}  // namespace gdi
