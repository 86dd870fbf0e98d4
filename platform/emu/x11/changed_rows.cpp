/*
 * Copies one rectangle of a surface into a tightly packed buffer and reports which of its rows a
 * presenter has to send. TakeAllRows comes first, and again when the area changes size, because it
 * alone sizes the buffer; TakeMarkedRows relies on that layout.
 */
#include "platform/emu/x11/changed_rows.h"

#include <algorithm>
#include <cstring>

#include "platform/emu/x11/window_presenter.h"

namespace emu::x11 {
namespace {

// Rows must arrive in ascending order: a row equal to the last run's open end extends that run,
// another starts a new one. Rows 3, 4 and 7 give {3, 5} and {7, 8}.
void Add(std::vector<RowRun>& runs, int row) {
  if (!runs.empty() && runs.back().last == row) {
    runs.back().last = row + 1;
  } else {
    runs.push_back({row, row + 1});
  }
}

}  // namespace

void TakeMarkedRows(gdi::Surface& surface, const win::RECT& area, std::vector<std::uint8_t>& shown,
                    std::vector<RowRun>& changed) {
  changed.clear();
  const gdi::SurfaceMarks& marks = gdi::Marks(surface);
  const std::uint8_t* pixels = gdi::Pixels(surface).data();
  auto width = static_cast<std::size_t>(area.right - area.left);
  for (int y = std::max<int>(marks.top, area.top); y < std::min<int>(marks.bottom, area.bottom); ++y) {
    const gdi::RowMark& mark = marks.rows[std::size_t(y)];
    if (!MarkedIn(mark, area)) continue;
    // With an area from 10 to 110 and a mark from 5 to 30 on its third row, 20 bytes land at
    // offset 200.
    int first = std::max<int>(mark.left, area.left), last = std::min<int>(mark.right, area.right);
    std::memcpy(shown.data() + std::size_t(y - area.top) * width + (first - area.left),
                pixels + std::size_t(y) * std::size_t(surface.width) + first, std::size_t(last - first));
    Add(changed, y - area.top);
  }
}

void TakeAllRows(gdi::Surface& surface, const win::RECT& area, std::vector<std::uint8_t>& shown,
                 std::vector<RowRun>& changed) {
  const std::uint8_t* pixels = gdi::Pixels(surface).data();
  auto width = static_cast<std::size_t>(area.right - area.left);
  int height = area.bottom - area.top;
  shown.resize(width * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    std::memcpy(shown.data() + std::size_t(y) * width,
                pixels + std::size_t(area.top + y) * std::size_t(surface.width) + area.left, width);
  }
  changed.assign(1, {0, height});
}

}  // namespace emu::x11
