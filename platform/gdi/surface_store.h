// The device's own access to a surface's pixels, kept calls and marks.
#pragma once

#include "platform/gdi/device.h"

namespace gdi {

struct SurfaceStore {
  static std::vector<std::uint8_t>& Pixels(Surface& s) { return s.pixels_; }
  static std::vector<KeptCall>& Kept(Surface& s) { return s.kept_; }
  static std::vector<win::POINT>& KeptPoints(Surface& s) { return s.keptPoints_; }
  static SurfaceMarks& Marks(Surface& s) { return s.marks_; }
  static bool KeepsDrawing(const Surface& s) { return s.keepsDrawing_; }
  static void SetKeepsDrawing(Surface& s, bool keep) { s.keepsDrawing_ = keep; }
};

// Widens the mark of row y by [left, right).
inline void Mark(SurfaceMarks& marks, int y, std::int32_t left, std::int32_t right) {
  RowMark& row = marks.rows[std::size_t(y)];
  if (row.left >= row.right) {
    row = {left, right};
  } else {
    row = {std::min(row.left, left), std::max(row.right, right)};
  }
  if (marks.top >= marks.bottom) {
    marks.top = y, marks.bottom = y + 1;
  } else {
    marks.top = std::min(marks.top, y), marks.bottom = std::max(marks.bottom, y + 1);
  }
}

}  // namespace gdi
