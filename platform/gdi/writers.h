// Where the pixel walkers (raster.h) put what they cover: straight into the
// pixels, or, while resolving kept drawing from the last call back to the
// first, only into pixels that no later call covers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/coverage.h"
#include "platform/gdi/store_run.h"
#include "platform/gdi/surface_store.h"

namespace gdi {

// Each call's pixels as it comes, the way the platform draws (the caller
// marks the rows). A span is never empty: left < right. Rows that many edges
// cross come to it as spans between their crossings sorted, a walk of their
// own, so that drawing at once judges the resolve's rows in bits.
struct DirectWriter {
  static constexpr bool kRowsInBits = false;
  std::uint8_t* pixels;
  std::size_t width;
  std::uint8_t color;
  std::uint64_t& written;  // the surface's count of pixels written

  [[gnu::always_inline]] void Span(int y, int left, int right) {
    StoreRun(pixels + std::size_t(y) * width + std::size_t(left), color, std::size_t(right - left));
    written += std::uint64_t(right - left);
  }
};

// While resolving: only the pixels that no later call covers.
struct CoverWriter {
  static constexpr bool kRowsInBits = true;  // row_bits.h
  Coverage& coverage;

  [[gnu::always_inline]] void Span(int y, int left, int right) { coverage.Cover(y, left, right); }
  // Whether every column of [first, last] of row y is covered (none: yes).
  [[gnu::always_inline]] bool Covers(int y, std::int64_t first, std::int64_t last) const {
    return coverage.Covers(y, first, last);
  }
  [[gnu::always_inline]] void Bits(int y, int first, int last, std::uint64_t* toggles, std::uint64_t* runs) {
    coverage.CoverBits(y, first, last, toggles, runs);
  }
};

}  // namespace gdi
