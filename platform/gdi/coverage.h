// What the calls resolved so far (the later ones) cover, row by row, while
// resolving kept drawing from the last call back to the first.
#pragma once

#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/cover_words.h"
#include "platform/gdi/device.h"
#include "platform/gdi/store_run.h"

namespace gdi {

// A row's covered columns as up to seven sorted runs: the later polygons of
// a timer message overlap, so together they cover a handful of intervals of
// a row, and a span is looked at run by run, however long it is. A row that needs more runs (a
// self-intersecting polygon's) keeps a bit a pixel instead. What is covered is what was written: the runs are
// also the marks. Reused from resolve to resolve; all clear between them.
class Coverage {
 public:
  void Prepare(Surface& surface);
  void SetColor(std::uint8_t color) { color_ = color; }
  // Writes the columns of [left, right) that nothing covers yet, and covers them.
  [[gnu::always_inline]] void Cover(int y, int left, int right) {
    Row& row = rows_[std::size_t(y)];
    if (row.left[0] == kInBits) {
      if ((right - 1 - (left & ~63)) < 128) return CoverInWords(y, left, right);
      return CoverSpanInBits(y, left, right);
    }
    const Touching touching = Find(row, left, right);
    const int first = touching.first;
    if (touching.end != first + 1) return Merge(row, y, touching, left, right);
    // Mostly the span touches one run and sticks out of it a little.
    if (left < row.left[first]) Write(y, left, row.left[first]), row.left[first] = left;
    if (right > row.right[first]) Write(y, row.right[first], right), row.right[first] = right;
  }
  // The same for a row of many spans found in bits (row_bits.h), words
  // first to last of row y (bit b of word w being column 64w + b): its fill's
  // toggles and its lines' runs, which it clears (cover_words.h). The row
  // keeps its cover in bits from then on.
  [[gnu::always_inline]] void CoverBits(int y, int first, int last, std::uint64_t* toggles,
                                        std::uint64_t* runs) {
    Row& row = rows_[std::size_t(y)];
    if (row.left[0] != kInBits) MoveToBits(row, y);
    TakeRowWords(toggles, runs, bits_.data() + std::size_t(y) * words_, first, last, open_.data(),
                 openWords_.data());
    written_ += WriteOpenWords(pixels_ + std::size_t(y) * width_, width_, first, open_.data(),
                               openWords_.data(), last - first + 1, color_);
  }
  // Whether every column of [first, last] of row y is covered already;
  // yes for none.
  bool Covers(int y, std::int64_t first, std::int64_t last) const;
  // Adds what this resolve wrote to the surface's marks and its count of
  // pixels written, and clears the rows.
  void Finish(Surface& surface);

 private:
  static constexpr int kRuns = 7;                     // and a free one after them, which ends every scan
  static constexpr std::int32_t kFree = INT32_MAX;    // a free run begins and ends past every column
  static constexpr std::int32_t kInBits = INT32_MIN;  // left[0] of a row in bits
  // Run i is [left[i], right[i]); the free runs come last.
  struct alignas(64) Row {
    std::int32_t left[kRuns + 1] = {kFree, kFree, kFree, kFree, kFree, kFree, kFree, kFree};
    std::int32_t right[kRuns + 1] = {kFree, kFree, kFree, kFree, kFree, kFree, kFree, kFree};
  };

  // The runs sorted, those that end before the span come first, then those
  // that touch it: [first, end). A free run stops both scans; a row holds
  // few runs, and a span mostly touches the same one as on the row above.
  struct Touching {
    int first, end;
  };
  [[gnu::always_inline]] static Touching Find(const Row& row, int left, int right) {
    int first = 0;
    while (row.right[first] < left) ++first;
    int end = first;
    while (row.left[end] <= right) ++end;
    return {first, end};
  }
  [[gnu::noinline]] void Write(int y, int left, int right) {
    const auto count = std::size_t(right - left);
    StoreRun(pixels_ + std::size_t(y) * width_ + std::size_t(left), color_, count);
    written_ += count;
  }
  // A span that touches no run, or several.
  [[gnu::noinline]] void Merge(Row& row, int y, Touching touching, int left, int right);
  void Insert(Row& row, int y, int at, int left, int right);
  void MoveToBits(Row& row, int y);
  // A row in bits: a span within two 64-pixel words, as most are there,
  // without a branch for one word or two (a row has a spare word at its end).
  [[gnu::always_inline]] void CoverInWords(int y, int left, int right) {
    const int w = left >> 6;
    const bool one = w == (right - 1) >> 6;
    std::uint64_t* word = bits_.data() + std::size_t(y) * words_ + std::size_t(w);
    const std::uint64_t all = ~std::uint64_t{0}, tail = all >> (63 - ((right - 1) & 63));
    const std::uint64_t first = (all << (left & 63)) & (one ? tail : all), second = one ? 0 : tail;
    const std::uint64_t open = first & ~word[0], secondOpen = second & ~word[1];
    word[0] |= first, word[1] |= second;
    if ((open | secondOpen) != 0) WriteOpen(y, w, open, secondOpen);
  }
  [[gnu::noinline]] void CoverSpanInBits(int y, int left, int right);
  // Writes the open columns of words w and w + 1, the runs of their bits.
  [[gnu::noinline]] void WriteOpen(int y, int w, std::uint64_t open, std::uint64_t nextOpen);

  std::vector<Row> rows_;
  std::vector<std::uint64_t> bits_;       // words_ a row (one spare), used by the rows in bits
  std::vector<std::uint64_t> open_;       // a row's words to write, while taking it in bits
  std::vector<std::uint64_t> openWords_;  // which of them have bits
  std::size_t words_ = 0;
  std::uint8_t* pixels_ = nullptr;
  std::size_t width_ = 0;
  std::uint8_t color_ = 0;
  std::uint64_t written_ = 0;  // pixels written in this resolve
  int top_ = 0, bottom_ = 0;   // rows covered: [top_, bottom_)
};

}  // namespace gdi
