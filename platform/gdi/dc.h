// What the drawing calls need from a DC.
#pragma once

#include <cstdint>

#include "platform/gdi/objects.h"

namespace gdi {

DcData* FindDc(win::HDC dc);

// The DC's clip rectangle cut to its surface (surface coordinates; may be empty).
win::RECT VisibleArea(const DcData& dc);
inline bool IsEmpty(const win::RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

// The system entry a colour reference draws with in this DC.
std::uint8_t ResolveColor(const DcData& dc, win::COLORREF color);

// The system entry of a logical palette's entry, as realized (or the nearest
// static colour while it is not).
std::uint8_t SystemEntryOf(const PaletteData& palette, std::size_t index);

}  // namespace gdi
