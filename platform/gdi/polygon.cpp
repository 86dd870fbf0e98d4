#include "platform/gdi/dc.h"
#include "platform/gdi/raster.h"

namespace win {

// Fills with the brush, then outlines with the pen: the outline's lines each
// leave out their end pixel, so every vertex is drawn once.
BOOL WINAPI Polygon(HDC handle, const POINT* points, int count) {
  gdi::DcData* dc = gdi::FindDc(handle);
  if (dc == nullptr || points == nullptr || count < 2) return FALSE;
  const RECT area = gdi::VisibleArea(*dc);
  if (gdi::IsEmpty(area)) return TRUE;
  const gdi::Object* brush = gdi::Find(dc->brush, gdi::Kind::brush);
  const gdi::Object* pen = gdi::Find(dc->pen, gdi::Kind::pen);
  const std::size_t n = std::size_t(count);
  if (brush != nullptr && !brush->hollow) {
    gdi::FillPolygon(*dc->surface, area, points, n, dc->origin, gdi::ResolveColor(*dc, brush->color));
  }
  if (pen != nullptr && !pen->hollow) {
    const std::uint8_t color = gdi::ResolveColor(*dc, pen->color);
    for (std::size_t i = 0; i < n; ++i) {
      gdi::DrawLine(*dc->surface, area, points[i], points[(i + 1) % n], dc->origin, color);
    }
  }
  ++dc->surface->generation;
  return TRUE;
}

}  // namespace win
