// Where the pixel walkers (raster.h) put what they cover: straight into the
// pixels, or, while resolving kept drawing from the last call back to the
// first, only into pixels that no later call covers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/coverage.h"
#include "platform/gdi/surface_store.h"

namespace gdi {

// Each call's pixels as it comes, the way the platform draws (the caller
// marks the rows).
struct DirectWriter {
  std::uint8_t* pixels;
  std::size_t width;
  std::uint8_t color;

  void Span(int y, int left, int right) {
    std::memset(pixels + std::size_t(y) * width + left, color, std::size_t(right - left));
    pixelsWritten += std::uint64_t(right - left);
  }
  void Pixel(int, int, std::size_t index) {
    pixels[index] = color;
    ++pixelsWritten;
  }
};

// While resolving, what one kept call (or a fill with its outline) covers
// is gathered a row at a time before it meets the coverage: an outline hugs
// its fill, and a line's pixels on a row are neighbours, so most rows cost
// one look-up of the coverage instead of several. What does not touch a
// row's gathered span goes to the coverage at once; the call's pixels all
// have one colour, so their order does not matter.
struct GatherWriter {
  std::vector<RowMark>& rows;  // one a row, all empty outside a call
  Coverage& coverage;
  std::size_t width;

  void Span(int y, int left, int right) {
    RowMark& gathered = rows[std::size_t(y)];
    if (gathered.left >= gathered.right) {
      gathered = {left, right};
    } else if (left <= gathered.right && right >= gathered.left) {
      gathered = {std::min(gathered.left, left), std::max(gathered.right, right)};
    } else {
      coverage.Cover(y, left, right);
    }
  }
  void Pixel(int x, int y, std::size_t) { Span(y, x, x + 1); }
};

}  // namespace gdi
