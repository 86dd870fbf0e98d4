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

// What the calls resolved so far (the later ones) cover: a bit a pixel, and
// a bit a 64-bit word of those when the word is covered whole, so that a
// span mostly covered already is looked at only at its ends. Covered is
// written: the rows' spans written are also the marks. Reused from resolve
// to resolve; all clear between them.
struct Coverage {
  std::size_t words = 0;      // 64-bit words of pixel bits a row
  std::size_t fullWords = 0;  // 64-bit words of whole-word bits a row
  std::vector<std::uint64_t> bits;
  std::vector<std::uint64_t> full;
  std::vector<RowMark> written;  // a row's columns written in this resolve
  int top = 0, bottom = 0;       // rows written: [top, bottom)
  // A few runs a row known to be covered whole, which answer most spans of
  // the polygons under others without the bits: two for each mirrored copy.
  static constexpr int kHints = 8;
  struct Hints {
    RowMark run[kHints];
    int next = 0;  // the one the next new run takes the place of
  };
  std::vector<Hints> hints;

  void Prepare(int surfaceWidth, int surfaceHeight);
  // Adds what this resolve wrote to the marks and clears it.
  void Finish(SurfaceMarks& marks);
};

// Writes the uncovered pixels of what a call covers and covers them.
struct CoverWriter {
  std::uint8_t* pixels;
  std::size_t width;
  std::uint8_t color;
  Coverage& coverage;

  // Mostly a span of a polygon under later ones meets a run covered whole:
  // then only what sticks out of it is looked up in the bits.
  void Span(int y, int left, int right) {
    const RowMark& written = coverage.written[std::size_t(y)];
    if (written.left >= written.right || right <= written.left || left >= written.right)
      return WriteOpen(y, left, right);                                  // nothing written around it yet
    if ((left >> 6) == ((right - 1) >> 6)) return Bits(y, left, right);  // one word says it all
    Coverage::Hints& hints = coverage.hints[std::size_t(y)];
    for (RowMark& run : hints.run) {
      if (run.left >= run.right || left > run.right || right < run.left) continue;
      if (left < run.left) Bits(y, left, run.left), run.left = left;
      if (right > run.right) Bits(y, run.right, right), run.right = right;
      return;
    }
    Bits(y, left, right);
    Remember(hints, left, right);
  }
  // A new run covered whole takes the place of the one remembered longest ago.
  static void Remember(Coverage::Hints& hints, int left, int right) {
    hints.run[hints.next] = {left, right};
    hints.next = (hints.next + 1) % Coverage::kHints;
  }
  // A short span covered already, as most of a hidden outline's are, is
  // answered here by one word of bits.
  void Bits(int y, int left, int right) {
    const int word = left >> 6;
    if (word == (right - 1) >> 6) {
      const std::uint64_t inSpan =
          (~std::uint64_t{0} << (left & 63)) & (~std::uint64_t{0} >> (63 - ((right - 1) & 63)));
      if ((inSpan & ~coverage.bits[std::size_t(y) * coverage.words + std::size_t(word)]) == 0) return;
    }
    WordByWord(y, left, right);
  }
  void Pixel(int x, int y, std::size_t index) {
    std::uint64_t& word = coverage.bits[std::size_t(y) * coverage.words + std::size_t(x >> 6)];
    const std::uint64_t bit = std::uint64_t{1} << (x & 63);
    if ((word & bit) != 0) return;
    word |= bit;
    if (word == ~std::uint64_t{0}) MarkFull(y, x >> 6);
    pixels[index] = color;
    ++pixelsWritten;
    Written(y, x, x + 1);
  }

 private:
  void WordByWord(int y, int left, int right);
  // Writes and covers columns none of which is covered yet.
  void WriteOpen(int y, int left, int right);
  void MarkFull(int y, int word) {
    coverage.full[std::size_t(y) * coverage.fullWords + std::size_t(word >> 6)] |= std::uint64_t{1}
                                                                                   << (word & 63);
  }
  void Written(int y, int left, int right) {
    RowMark& row = coverage.written[std::size_t(y)];
    if (row.left >= row.right) {
      row = {left, right};
      coverage.top = std::min(coverage.top, y);
      coverage.bottom = std::max(coverage.bottom, y + 1);
    } else {
      row = {std::min(row.left, left), std::max(row.right, right)};
    }
  }
  // Covers the columns of word w in inSpan and writes those that were open.
  void CoverWord(int y, int w, std::uint64_t inSpan);
  // Open columns come word by word; neighbours are written in one piece.
  void Open(int y, int left, int right) {
    if (left == pendingRight) {
      pendingRight = right;
      return;
    }
    Flush(y);
    pendingLeft = left, pendingRight = right;
  }
  void Flush(int y) {
    if (pendingLeft >= pendingRight) return;
    std::memset(pixels + std::size_t(y) * width + pendingLeft, color,
                std::size_t(pendingRight - pendingLeft));
    pixelsWritten += std::uint64_t(pendingRight - pendingLeft);
    Written(y, pendingLeft, pendingRight);
    pendingLeft = pendingRight = -1;
  }

 public:
  int pendingLeft = -1, pendingRight = -1;  // open columns not written yet
};

}  // namespace gdi
