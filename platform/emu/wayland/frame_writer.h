// Brings a buffer up to date with a part of the screen surface: the rows
// whose palette indices changed since the buffer last showed them, or every
// row after a palette change or when it showed another part.
#pragma once

#include <cstdint>

#include "platform/emu/wayland/shm_buffer.h"
#include "platform/gdi/device.h"

namespace emu::wayland {

// Rows [top, bottom) of a buffer; empty when top >= bottom.
struct RowBand {
  int top = 0;
  int bottom = 0;
  bool empty() const { return top >= bottom; }
};

// source: the part of screen the buffer shows from its top-left on (clipped
// to the surface; the rest of the buffer is black). table: the system
// palette as XRGB pixels, of generation paletteGeneration. The rows written.
RowBand WriteChangedRows(ShmBuffer& buffer, gdi::Surface& screen, const win::RECT& source,
                         const std::uint32_t table[256], std::uint64_t paletteGeneration);

}  // namespace emu::wayland
