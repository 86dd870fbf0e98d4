#include "platform/gdi/palette.h"

#include <algorithm>

#include "platform/gdi/dc.h"
#include "platform/gdi/system_palette.h"

namespace gdi {
namespace {

Rgb RgbOf(const win::PALETTEENTRY& e) { return {e.peRed, e.peGreen, e.peBlue}; }

bool IsReserved(const win::PALETTEENTRY& e) { return (e.peFlags & win::PC_RESERVED) != 0; }

// A static entry of exactly that colour, or -1.
int ExactStaticEntry(Rgb color) {
  const std::uint8_t nearest = NearestStaticEntry(color);
  return ColorDistance(color, SystemPalette()[nearest]) == 0 ? nearest : -1;
}

// Places one entry; true when it took a system entry of its own. An animated
// (PC_RESERVED) entry always wants its own, so that animating it changes
// nothing else; others share a static entry of their colour when there is one.
bool PlaceEntry(PaletteData& p, std::size_t i) {
  const Rgb color = RgbOf(p.entries[i]);
  const int exact = IsReserved(p.entries[i]) ? -1 : ExactStaticEntry(color);
  const int own = exact < 0 ? TakeFreeEntry() : -1;
  if (own >= 0) {
    SetSystemColor(own, color);
    p.systemIndex[i] = static_cast<std::uint8_t>(own);
    p.placement[i] = Placement::own;
    return true;
  }
  p.systemIndex[i] = exact >= 0 ? static_cast<std::uint8_t>(exact) : NearestStaticEntry(color);
  p.placement[i] = Placement::matched;
  return false;
}

// Entries already in their own system entry keep it, so realizing a palette
// again maps it the same way; only the others are placed (again).
win::UINT PlacePalette(PaletteData& p) {
  win::UINT placed = 0;
  for (std::size_t i = 0; i < p.entries.size(); ++i) {
    if (p.placement[i] != Placement::own && PlaceEntry(p, i)) ++placed;
  }
  if (placed > 0) BumpPaletteGeneration();
  return placed;
}

}  // namespace

void ReleasePaletteEntries(PaletteData& p) {
  for (std::size_t i = 0; i < p.entries.size(); ++i) {
    if (p.placement[i] == Placement::own) FreeEntry(p.systemIndex[i]);
    p.placement[i] = Placement::none;
  }
}

}  // namespace gdi

namespace win {

using gdi::Kind;

HPALETTE WINAPI CreatePalette(const LOGPALETTE* logical) {
  if (logical == nullptr || logical->palNumEntries == 0) return nullptr;
  void* handle = gdi::NewObject(Kind::palette);
  if (handle == nullptr) return nullptr;
  gdi::PaletteData& p = gdi::Find(handle, Kind::palette)->palette;
  const PALETTEENTRY* entries = logical->palPalEntry;
  p.entries.assign(entries, entries + logical->palNumEntries);
  p.systemIndex.assign(p.entries.size(), 0);
  p.placement.assign(p.entries.size(), gdi::Placement::none);
  return static_cast<HPALETTE>(handle);
}

HPALETTE WINAPI SelectPalette(HDC handle, HPALETTE palette, BOOL /*forceBackground*/) {
  gdi::DcData* dc = gdi::FindDc(handle);
  if (dc == nullptr || gdi::Find(palette, Kind::palette) == nullptr) return nullptr;
  return static_cast<HPALETTE>(gdi::SelectInto(dc->palette, palette));
}

UINT WINAPI RealizePalette(HDC handle) {
  gdi::DcData* dc = gdi::FindDc(handle);
  if (dc == nullptr) return GDI_ERROR;
  if (dc->realized != dc->palette) {
    // The palette realized here before gives its entries to the new one.
    if (gdi::Object* previous = gdi::Find(dc->realized, Kind::palette); previous && !previous->stock) {
      gdi::ReleasePaletteEntries(previous->palette);
    }
    dc->realized = dc->palette;
  }
  gdi::Object* palette = gdi::Find(dc->palette, Kind::palette);
  return palette->stock ? 0 : gdi::PlacePalette(palette->palette);
}

BOOL WINAPI AnimatePalette(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) {
  gdi::Object* o = gdi::Find(palette, Kind::palette);
  if (o == nullptr || entries == nullptr || start > o->palette.entries.size()) return FALSE;
  gdi::PaletteData& p = o->palette;
  const std::size_t end = start + std::min<std::size_t>(count, p.entries.size() - start);
  bool changed = false;
  for (std::size_t i = start; i < end; ++i) {
    if (!gdi::IsReserved(p.entries[i])) continue;  // only animated entries may change
    const PALETTEENTRY& e = entries[i - start];
    p.entries[i].peRed = e.peRed;
    p.entries[i].peGreen = e.peGreen;
    p.entries[i].peBlue = e.peBlue;
    if (p.placement[i] == gdi::Placement::own)
      changed |= gdi::SetSystemColor(p.systemIndex[i], gdi::RgbOf(e));
  }
  if (changed) gdi::BumpPaletteGeneration();  // the same colours again need no new presentation
  return TRUE;
}

UINT WINAPI GetSystemPaletteEntries(HDC handle, UINT start, UINT count, PALETTEENTRY* entries) {
  if (gdi::FindDc(handle) == nullptr) return 0;
  if (entries == nullptr) return gdi::kSystemPaletteSize;
  if (start >= UINT(gdi::kSystemPaletteSize)) return 0;
  const UINT copied = std::min<UINT>(count, gdi::kSystemPaletteSize - start);
  const gdi::Rgb* system = gdi::SystemPalette();
  for (UINT i = 0; i < copied; ++i)
    entries[i] = {system[start + i].r, system[start + i].g, system[start + i].b, 0};
  return copied;
}

}  // namespace win
