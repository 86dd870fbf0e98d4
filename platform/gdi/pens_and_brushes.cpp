// Pens, brushes, stock objects, selection and deletion.
#include "platform/gdi/dc.h"
#include "platform/gdi/palette.h"

namespace gdi {
namespace {

void* NewPenOrBrush(Kind kind, win::COLORREF color, bool hollow) {
  void* handle = NewObject(kind);
  if (handle != nullptr) {
    Object* o = Find(handle, kind);
    o->color = color;
    o->hollow = hollow;
  }
  return handle;
}

}  // namespace
}  // namespace gdi

namespace win {

using gdi::Kind;

// Every pen is drawn one pixel wide; the saver asks for no other width.
HPEN WINAPI CreatePen(int style, int /*width*/, COLORREF color) {
  if (style != PS_SOLID && style != PS_NULL) return nullptr;
  return static_cast<HPEN>(gdi::NewPenOrBrush(Kind::pen, color, style == PS_NULL));
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
  return static_cast<HBRUSH>(gdi::NewPenOrBrush(Kind::brush, color, false));
}

HGDIOBJ WINAPI GetStockObject(int which) { return gdi::StockObject(which); }

HGDIOBJ WINAPI SelectObject(HDC handle, HGDIOBJ object) {
  gdi::DcData* dc = gdi::FindDc(handle);
  const gdi::Object* o = gdi::FindAny(object);
  if (dc == nullptr || o == nullptr) return nullptr;
  if (o->kind == Kind::pen) return gdi::SelectInto(dc->pen, object);
  if (o->kind == Kind::brush) return gdi::SelectInto(dc->brush, object);
  return nullptr;  // palettes go through SelectPalette; DCs cannot be selected
}

// Stock objects are never deleted (that succeeds and does nothing); an object
// still selected into a DC is refused, as the platform does.
BOOL WINAPI DeleteObject(HGDIOBJ object) {
  gdi::Object* o = gdi::FindAny(object);
  if (o == nullptr || o->kind == Kind::dc) return FALSE;
  if (o->stock) return TRUE;
  if (o->selections > 0) return FALSE;
  if (o->kind == Kind::palette) gdi::ReleasePaletteEntries(o->palette);
  gdi::FreeObject(object);
  return TRUE;
}

// A palette is mapped anew at its next realization; a brush has no origin to
// reset here.
BOOL WINAPI UnrealizeObject(HGDIOBJ object) {
  gdi::Object* o = gdi::FindAny(object);
  if (o == nullptr) return FALSE;
  if (o->kind == Kind::palette && !o->stock) gdi::ReleasePaletteEntries(o->palette);
  return o->kind == Kind::palette || o->kind == Kind::brush;
}

}  // namespace win
