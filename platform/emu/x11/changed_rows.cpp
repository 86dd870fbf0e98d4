#include "platform/emu/x11/changed_rows.h"

#include <cstring>

namespace emu::x11 {
namespace {

const std::uint8_t* RowOf(const gdi::Surface& surface, const win::RECT& area, int y) {
  return surface.pixels.data() + static_cast<std::size_t>(area.top + y) * surface.width + area.left;
}

}  // namespace

// Every row is compared: the surface does not say which rows its drawing
// wrote. The comparison runs at the memory's rate.
void TakeChangedRows(const gdi::Surface& surface, const win::RECT& area, std::vector<std::uint8_t>& shown,
                     std::vector<RowRun>& changed) {
  changed.clear();
  auto width = static_cast<std::size_t>(area.right - area.left);
  for (int y = 0; y < area.bottom - area.top; ++y) {
    const std::uint8_t* row = RowOf(surface, area, y);
    std::uint8_t* before = shown.data() + y * width;
    if (std::memcmp(row, before, width) == 0) continue;
    std::memcpy(before, row, width);
    if (!changed.empty() && changed.back().last == y) {
      changed.back().last = y + 1;
    } else {
      changed.push_back({y, y + 1});
    }
  }
}

void TakeAllRows(const gdi::Surface& surface, const win::RECT& area, std::vector<std::uint8_t>& shown,
                 std::vector<RowRun>& changed) {
  auto width = static_cast<std::size_t>(area.right - area.left);
  int height = area.bottom - area.top;
  shown.resize(width * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) std::memcpy(shown.data() + y * width, RowOf(surface, area, y), width);
  changed.assign(1, {0, height});
}

}  // namespace emu::x11
