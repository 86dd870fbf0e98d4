// The marks of what the drawing wrote into a surface, and the one walk of
// them that every presenter shows them by.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/win32.h"

namespace gdi {

// Where the resolve wrote into one row: columns [left, right); none when
// left >= right.
struct RowMark {
  std::int32_t left = 0;
  std::int32_t right = 0;
};

// The rows a surface's pixels may have changed in since the marks were last
// cleared, with the columns of each: what a presenter has to show again.
//
// A presenter resolves the surface (Marks() does), then shows the spans that
// WalkMarkedSpans finds in its window's part of the surface, or its whole
// part after a palette change on a true-colour screen, where the indices
// stayed and their colours did not. The marks are then cleared, by whoever
// owns the surface:
//  - one presenter over a surface (the Windows build's saver window): it
//    clears them itself after each presentation;
//  - several windows over one surface (the emulated screen, where the
//    full-screen window, a preview child and a dialog each show their part):
//    the owner presents them all in one pass and clears the marks once after
//    it, so that no window loses what another has shown first. A presenter
//    that finds `clears` more than one past the value it saw at its last
//    presentation was left out of a pass, and shows its whole window again.
// Marks only grow until cleared: a surface that nobody presents holds one a
// row, nothing more. ResizeSurface and DrawPixels mark every row.
struct SurfaceMarks {
  std::vector<RowMark> rows;  // one a row
  int top = 0;                // every marked row lies in [top, bottom)
  int bottom = 0;
  std::uint64_t clears = 0;  // times cleared
};

// Widens the mark of row y (an index of marks.rows) by [left, right), which
// must not be empty.
inline void MarkRow(SurfaceMarks& marks, int y, std::int32_t left, std::int32_t right) {
  RowMark& row = marks.rows[std::size_t(y)];
  const bool had = row.left < row.right;
  row = {had ? std::min(row.left, left) : left, had ? std::max(row.right, right) : right};
  const bool any = marks.top < marks.bottom;
  marks.top = any ? std::min(marks.top, y) : y;
  marks.bottom = any ? std::max(marks.bottom, y + 1) : y + 1;
}

// Empties every row's mark (the count of clears stays).
void ForgetMarkedRows(SurfaceMarks& marks);

// Walks what is marked within area (whose rows are rows of the marks): for
// each row whose mark reaches into area, top to bottom, span(y, left, right)
// with the marked columns cut to area; with whole, every row of area from
// its left to its right. Neighbouring rows so walked make a band:
// band(rect) follows the band's last span, rect spanning the band's rows and
// the widest of their columns. All in the marks' coordinates.
template <class Span, class Band>
void WalkMarkedSpans(const SurfaceMarks& marks, const win::RECT& area, bool whole, Span&& span, Band&& band) {
  const int top = whole ? area.top : std::max<int>(marks.top, area.top);
  const int bottom = whole ? area.bottom : std::min<int>(marks.bottom, area.bottom);
  win::RECT open{0, 0, 0, 0};  // the band being walked; none while empty
  for (int y = top; y < bottom; ++y) {
    const RowMark mark = whole ? RowMark{area.left, area.right} : marks.rows[std::size_t(y)];
    const int left = std::max<int>(mark.left, area.left), right = std::min<int>(mark.right, area.right);
    if (left >= right) {
      if (open.top < open.bottom) band(open), open = {};
      continue;
    }
    span(y, left, right);
    const bool joins = open.top < open.bottom;
    open = {joins ? std::min<win::LONG>(open.left, left) : left, joins ? open.top : y,
            joins ? std::max<win::LONG>(open.right, right) : right, y + 1};
  }
  if (open.top < open.bottom) band(open);
}

// The same, band by band, for a presenter that converts what it walks: where
// the marks cover at least half of a band's rows, the band's rows are walked
// whole (span(y, area.left, area.right) for each), since whole rows convert
// at the memory's rate while the ragged ends of spans leave it well below
// (bench_present, the drawing alone); else the band's spans. Then
// band(rect), rect what was walked.
template <class Span, class Band>
void WalkMarkedBands(const SurfaceMarks& marks, const win::RECT& area, bool whole, Span&& span, Band&& band) {
  std::int64_t marked = 0;  // in the band being walked
  WalkMarkedSpans(
      marks, area, whole, [&](int, int left, int right) { marked += right - left; },
      [&](const win::RECT& rows) {
        const bool wide = 2 * marked >= std::int64_t(rows.bottom - rows.top) * (area.right - area.left);
        marked = 0;
        const win::RECT walked = wide ? win::RECT{area.left, rows.top, area.right, rows.bottom} : rows;
        WalkMarkedSpans(marks, walked, wide, span, [](const win::RECT&) {});
        band(walked);
      });
}

// Whether anything is marked within area.
bool MarksTouch(const SurfaceMarks& marks, const win::RECT& area);

// Widens bounds (none yet while empty) to hold band: what the bands of a
// walk span together.
inline void Widen(win::RECT& bounds, const win::RECT& band) {
  if (bounds.left >= bounds.right || bounds.top >= bounds.bottom) {
    bounds = band;
    return;
  }
  bounds = {std::min(bounds.left, band.left), std::min(bounds.top, band.top),
            std::max(bounds.right, band.right), std::max(bounds.bottom, band.bottom)};
}

}  // namespace gdi
