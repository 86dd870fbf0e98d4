/*
 * Clears row marks and tests areas against them, visiting only rows in [top, bottom).
 */
#include "platform/gdi/marks.h"

namespace gdi {

void ForgetMarkedRows(SurfaceMarks& marks) {
  for (int y = marks.top; y < marks.bottom; ++y) marks.rows[std::size_t(y)] = {};
  // With the range empty, the next MarkRow sets both bounds from its own row.
  marks.top = marks.bottom = 0;
}

bool MarksTouch(const SurfaceMarks& marks, const win::RECT& area) {
  bool touched = false;
  WalkMarkedSpans(marks, area, false, [&](int, int, int) { touched = true; }, [](const win::RECT&) {});
  return touched;
}

}  // namespace gdi
