/*
 * Copies the marked pixels of a surface into a copy of the shown area that the caller keeps, and
 * reports the touched rows counted from the area's top, not the surface's.
 */
#include "platform/emu/x11/changed_rows.h"

#include <cstring>

namespace emu::x11 {

void TakeChangedRows(gdi::Surface& surface, const win::RECT& area, bool everything,
                     std::vector<std::uint8_t>& shown, std::vector<RowRun>& changed) {
  changed.clear();
  const std::uint8_t* pixels = gdi::Pixels(surface).data();
  const auto width = static_cast<std::size_t>(area.right - area.left);
  shown.resize(width * static_cast<std::size_t>(area.bottom - area.top));
  gdi::WalkMarkedSpans(
      gdi::Marks(surface), area, everything,
      [&](int y, int left, int right) {
        // With area.left 10, area.top 5 and width 100, the surface's pixel (12, 7) lands at 2 *
        // 100 + 2 = 202.
        std::memcpy(shown.data() + std::size_t(y - area.top) * width + std::size_t(left - area.left),
                    pixels + std::size_t(y) * std::size_t(surface.width) + std::size_t(left),
                    std::size_t(right - left));
      },
      [&](const win::RECT& band) { changed.push_back({band.top - area.top, band.bottom - area.top}); });
}

}  // namespace emu::x11
