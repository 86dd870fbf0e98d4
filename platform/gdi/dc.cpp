/*
 * Makes, adjusts and frees drawing contexts over a caller's surface, and answers capability
 * queries about them. FindDc turns a handle into its DcData; for one that names no DC the setters
 * and the delete do nothing and the query returns 0. A DC keeps only a pointer to its surface, so
 * the surface must outlive it: VisibleArea and GetDeviceCaps read the size through that pointer at
 * each call.
 */
#include "platform/gdi/dc.h"

#include <algorithm>

#include "platform/gdi/surface_store.h"
#include "platform/gdi/system_palette.h"

namespace gdi {

DcData* FindDc(win::HDC dc) {
  Object* o = Find(dc, Kind::dc);
  return o != nullptr ? &o->dc : nullptr;
}

win::RECT VisibleArea(const DcData& dc) {
  // A surface whose pixels do not fill its size (a back end resizing it) is
  // not drawn on rather than overrun.
  Surface& s = *dc.surface;
  if (s.width <= 0 || s.height <= 0 || SurfaceStore::Marks(s).rows.size() != std::size_t(s.height) ||
      SurfaceStore::Pixels(s).size() != std::size_t(s.width) * std::size_t(s.height)) {
    return {0, 0, 0, 0};
  }
  // A clip wholly outside the surface makes the edges cross: columns 50 to 60 on a surface 40 wide
  // give left 50 and right 40, which IsEmpty reports as empty.
  return {std::max<win::LONG>(dc.clip.left, 0), std::max<win::LONG>(dc.clip.top, 0),
          std::min<win::LONG>(dc.clip.right, dc.surface->width),
          std::min<win::LONG>(dc.clip.bottom, dc.surface->height)};
}

win::HDC CreateSurfaceDC(Surface* surface, win::POINT origin, win::RECT clip) {
  if (surface == nullptr) return nullptr;
  void* handle = NewObject(Kind::dc);
  if (handle == nullptr) return nullptr;
  DcData& dc = Find(handle, Kind::dc)->dc;
  dc.surface = surface;
  dc.origin = origin;
  dc.clip = clip;
  SelectInto(dc.pen, StockObject(win::BLACK_PEN));
  SelectInto(dc.brush, StockObject(win::WHITE_BRUSH));
  SelectInto(dc.palette, StockObject(win::DEFAULT_PALETTE));
  return static_cast<win::HDC>(handle);
}

void DeleteSurfaceDC(win::HDC handle) {
  DcData* dc = FindDc(handle);
  if (dc == nullptr) return;
  // The slots are emptied while dc still points at a live object, so FreeObject has to come last.
  SelectInto(dc->pen, nullptr);
  SelectInto(dc->brush, nullptr);
  SelectInto(dc->palette, nullptr);
  FreeObject(handle);
}

void SetSurfaceDCArea(win::HDC handle, win::POINT origin, win::RECT clip) {
  if (DcData* dc = FindDc(handle)) {
    dc->origin = origin;
    dc->clip = clip;
  }
}

void SetPaletteSupport(win::HDC handle, bool supported) {
  if (DcData* dc = FindDc(handle)) dc->paletteSupport = supported;
}

}  // namespace gdi

namespace win {

int WINAPI GetDeviceCaps(HDC handle, int index) {
  const gdi::DcData* dc = gdi::FindDc(handle);
  if (dc == nullptr) return 0;
  switch (index) {
    case HORZRES:
      return dc->surface->width;
    case VERTRES:
      return dc->surface->height;
    case RASTERCAPS:
      return RC_BITBLT | (dc->paletteSupport ? RC_PALETTE : 0);
    case SIZEPALETTE:
      return gdi::kSystemPaletteSize;
    case NUMRESERVED:
      return gdi::kStaticCount;
    default:
      return 0;
  }
}

}  // namespace win
