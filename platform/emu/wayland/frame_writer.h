// Brings a buffer up to date with a part of the screen surface. The screen's
// marks name what was drawn; the presentation pass clears them after every
// window has seen them, while a buffer may wait for the compositor over
// several passes. So each buffer gathers the marks of every pass that it
// shows, and writes what it gathered once it is written: the marked columns
// of each row, or all of it after a palette change, when it shows another
// part, or when it missed a pass.
#pragma once

#include <cstdint>

#include "platform/emu/wayland/shm_buffer.h"
#include "platform/gdi/device.h"

namespace emu::wayland {

// A rectangle of a buffer; empty when it has no pixel.
struct BufferArea {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool empty() const { return left >= right || top >= bottom; }
};

// source: the part of screen the buffer shows from its top-left on (clipped
// to the surface; the rest of the buffer is black).

// Adds the screen's marks within source to what the buffer has to write; at
// every presentation pass, whether or not the buffer is written in it.
void GatherMarks(ShmBuffer& buffer, gdi::Surface& screen, const win::RECT& source);

// Writes what the buffer gathered (or all of it), converted through table:
// the system palette as XRGB pixels, of generation paletteGeneration. The
// area written.
BufferArea WriteGathered(ShmBuffer& buffer, gdi::Surface& screen, const win::RECT& source,
                         const std::uint32_t table[256], std::uint64_t paletteGeneration);

}  // namespace emu::wayland
