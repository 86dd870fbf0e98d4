/*
 * Copies a part of the paletted screen into a shared-memory buffer as pixels, skipping rows that
 * have not changed. Each buffer remembers the indices, palette generation and source corner it
 * last showed, so buffers used in turn each catch up on just what they missed.
 */
#include "platform/emu/wayland/frame_writer.h"

#include <algorithm>
#include <cstring>

namespace emu::wayland {
namespace {

// The one place that decides which rows a frame writes.
bool RowOutdated(ShmBuffer& buffer, bool everything, int y, const std::uint8_t* indices, int count) {
  return everything || std::memcmp(buffer.ShownRow(y), indices, static_cast<std::size_t>(count)) != 0;
}

}  // namespace

RowBand WriteChangedRows(ShmBuffer& buffer, gdi::Surface& screen, const win::RECT& source,
                         const std::uint32_t table[256], std::uint64_t paletteGeneration) {
  const int left = std::max<int>(source.left, 0), top = std::max<int>(source.top, 0);
  const bool everything = !buffer.valid || buffer.paletteGeneration != paletteGeneration ||
                          buffer.sourceX != source.left || buffer.sourceY != source.top;
  // For a source from 600 to 900 on a screen 640 wide, 40 columns remain; a source beyond the
  // screen gives 0.
  const int width = std::clamp<int>(std::min<int>(source.right, screen.width) - left, 0, buffer.width());
  const int height = std::clamp<int>(std::min<int>(source.bottom, screen.height) - top, 0, buffer.height());
  if (everything && (width < buffer.width() || height < buffer.height()))
    std::memset(buffer.Row(0), 0, static_cast<std::size_t>(buffer.width()) * buffer.height() * 4);
  // Starts empty; changed rows 3 and 9 give {3, 10}, with the rows between included.
  RowBand written{buffer.height(), 0};
  const std::uint8_t* pixels = gdi::Pixels(screen).data();
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* indices = pixels + static_cast<std::size_t>(top + y) * screen.width + left;
    if (!RowOutdated(buffer, everything, y, indices, width)) continue;
    gdi::PackIndices(indices, static_cast<std::size_t>(width), table, buffer.Row(y));
    std::memcpy(buffer.ShownRow(y), indices, static_cast<std::size_t>(width));
    written = {std::min(written.top, y), y + 1};
  }
  // Covers the black rows below the picture too, which the loop never reaches.
  if (everything) written = {0, buffer.height()};
  buffer.valid = true;
  buffer.paletteGeneration = paletteGeneration;
  buffer.sourceX = source.left;
  buffer.sourceY = source.top;
  return written;
}

}  // namespace emu::wayland
