/*
 * Rectangle arithmetic for presenters: clipping to the surface's bounds and exact comparison.
 */
#include "platform/emu/x11/window_presenter.h"

#include <algorithm>

namespace emu::x11 {

win::RECT ClipToSurface(win::RECT region, const gdi::Surface& surface) {
  // A region wholly outside comes back inverted: 700..800 on a 640-wide surface gives left 700,
  // right 640.
  region.left = std::max<win::LONG>(region.left, 0);
  region.top = std::max<win::LONG>(region.top, 0);
  region.right = std::min<win::LONG>(region.right, surface.width);
  region.bottom = std::min<win::LONG>(region.bottom, surface.height);
  return region;
}

bool SameRect(const win::RECT& a, const win::RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace emu::x11
