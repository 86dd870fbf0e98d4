/*
 * Fills a rectangle with one palette index. The raster operation picks the index, the DC's origin
 * shifts the rectangle, the visible area cuts it, and the result goes to Draw as a single KeptCall
 * without points. The surface's generation advances only when a call was handed over.
 */
#include <algorithm>

#include "platform/gdi/dc.h"
#include "platform/gdi/kept_drawing.h"
#include "platform/gdi/system_palette.h"

namespace win {

BOOL WINAPI PatBlt(HDC handle, int x, int y, int width, int height, DWORD rop) {
  gdi::DcData* dc = gdi::FindDc(handle);
  if (dc == nullptr) return FALSE;
  std::uint8_t color = 0;
  if (rop == BLACKNESS) {
    color = 0;
  } else if (rop == WHITENESS) {
    color = gdi::kSystemPaletteSize - 1;
  } else if (rop == PATCOPY) {
    const gdi::Object* brush = gdi::Find(dc->brush, gdi::Kind::brush);
    if (brush == nullptr || brush->hollow) return TRUE;  // a hollow pattern paints nothing
    color = gdi::ResolveColor(*dc, brush->color);
  } else {
    return FALSE;
  }
  // A negative extent runs the other way from (x, y).
  const std::int64_t x0 = std::int64_t(dc->origin.x) + x, y0 = std::int64_t(dc->origin.y) + y;
  // The sums are 64-bit, so origin plus extent cannot overflow a LONG. With x0 = 10 and width =
  // -4, x1 is 6, and min and max below give columns 6 to 9.
  const std::int64_t x1 = x0 + width, y1 = y0 + height;
  const RECT visible = gdi::VisibleArea(*dc);
  // std::clamp needs low <= high, so an empty visible area has to leave first.
  if (gdi::IsEmpty(visible)) return TRUE;
  const RECT area = {LONG(std::clamp<std::int64_t>(std::min(x0, x1), visible.left, visible.right)),
                     LONG(std::clamp<std::int64_t>(std::min(y0, y1), visible.top, visible.bottom)),
                     LONG(std::clamp<std::int64_t>(std::max(x0, x1), visible.left, visible.right)),
                     LONG(std::clamp<std::int64_t>(std::max(y0, y1), visible.top, visible.bottom))};
  if (gdi::IsEmpty(area)) return TRUE;
  const gdi::KeptCall call{gdi::KeptCall::Kind::rectangle, color, area};
  gdi::Draw(*dc->surface, {&call, 1}, nullptr, 0);
  ++dc->surface->generation;
  return TRUE;
}

}  // namespace win
