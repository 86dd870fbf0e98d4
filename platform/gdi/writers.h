// Where the pixel walkers (raster.h) put what they cover: straight into the
// pixels, or, while resolving kept drawing from the last call back to the
// first, only into pixels that no later call covers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/surface_store.h"

namespace gdi {

// Counts every pixel stored (PixelsWritten).
extern std::uint64_t pixelsWritten;

// Each call's pixels as it comes, the way the platform draws.
struct DirectWriter {
  std::uint8_t* pixels;
  std::size_t width;
  std::uint8_t color;
  SurfaceMarks& marks;

  void Span(int y, int left, int right) {
    std::memset(pixels + std::size_t(y) * width + left, color, std::size_t(right - left));
    pixelsWritten += std::uint64_t(right - left);
    Mark(marks, y, left, right);
  }
  void Pixel(int x, int y, std::size_t index) {
    pixels[index] = color;
    ++pixelsWritten;
    Mark(marks, y, x, x + 1);
  }
};

// What the calls resolved so far (the later ones) cover: a bit a pixel, and
// for each row a run of columns known to be covered whole, which answers
// most questions without reading the bits. Reused from resolve to resolve;
// all clear between them.
struct Coverage {
  int width = 0;
  std::size_t words = 0;  // 64-bit words a row
  std::vector<std::uint64_t> bits;
  std::vector<RowMark> solid;    // a row's run covered whole
  std::vector<RowMark> touched;  // a row's columns written in this resolve
  int top = 0, bottom = 0;       // rows touched: [top, bottom)

  void Prepare(int surfaceWidth, int surfaceHeight);
  // Clears what this resolve set and adds what it wrote to the marks.
  void Finish(SurfaceMarks& marks);
};

// Writes the uncovered pixels of what a call covers and covers them.
struct CoverWriter {
  std::uint8_t* pixels;
  std::size_t width;
  std::uint8_t color;
  Coverage& coverage;

  void Span(int y, int left, int right);
  void Pixel(int x, int y, std::size_t index) {
    const RowMark& solid = coverage.solid[std::size_t(y)];
    if (x >= solid.left && x < solid.right) return;
    std::uint64_t& word = coverage.bits[std::size_t(y) * coverage.words + std::size_t(x >> 6)];
    const std::uint64_t bit = std::uint64_t{1} << (x & 63);
    if ((word & bit) != 0) return;
    word |= bit;
    pixels[index] = color;
    ++pixelsWritten;
    Touch(y, x, x + 1);
  }

 private:
  void WriteUncovered(int y, int left, int right);
  void Touch(int y, int left, int right) {
    RowMark& row = coverage.touched[std::size_t(y)];
    if (row.left >= row.right) {
      row = {left, right};
      coverage.top = std::min(coverage.top, y);
      coverage.bottom = std::max(coverage.bottom, y + 1);
    } else {
      row = {std::min(row.left, left), std::max(row.right, right)};
    }
  }
};

}  // namespace gdi
