#include "platform/gdi/dc.h"
#include "platform/gdi/kept_drawing.h"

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
  gdi::KeptCall calls[2];
  std::size_t made = 0;
  using Kind = gdi::KeptCall::Kind;
  if (brush != nullptr && !brush->hollow)
    calls[made++] = {Kind::fill, gdi::ResolveColor(*dc, brush->color), area, dc->origin};
  if (pen != nullptr && !pen->hollow)
    calls[made++] = {Kind::outline, gdi::ResolveColor(*dc, pen->color), area, dc->origin};
  if (made > 0) gdi::Draw(*dc->surface, {calls, made}, points, std::size_t(count));
  ++dc->surface->generation;
  return TRUE;
}

}  // namespace win
