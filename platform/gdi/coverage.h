// What the calls resolved so far (the later ones) cover, row by row, while
// resolving kept drawing from the last call back to the first.
#pragma once

#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/store_run.h"
#include "platform/gdi/surface_store.h"

namespace gdi {

// Counts every pixel stored (PixelsWritten).
extern std::uint64_t pixelsWritten;

// A row's covered columns as up to eight sorted runs: the later polygons of
// a timer message overlap, so together they cover a handful of intervals of
// a row, and a span is looked at against all runs at once, however long it
// is. A row that needs more runs (a self-intersecting polygon's) keeps a bit
// a pixel instead. What is covered is what was written: the runs are also
// the marks. Reused from resolve to resolve; all clear between them.
class Coverage {
 public:
  void Prepare(Surface& surface);
  void SetColor(std::uint8_t color) { color_ = color; }
  // Writes the columns of [left, right) that nothing covers yet, and covers them.
  [[gnu::always_inline]] void Cover(int y, int left, int right) {
    Row& row = rows_[std::size_t(y)];
    if (row.left[0] == kInBits) return CoverBits(row, y, left, right);
    const Touching touching = Find(row, left, right);
    const int first = touching.first;
    if (touching.end != first + 1) return Merge(row, y, touching, left, right);
    // Mostly the span touches one run and sticks out of it a little.
    if (left < row.left[first]) Write(y, left, row.left[first]), row.left[first] = left;
    if (right > row.right[first]) Write(y, row.right[first], right), row.right[first] = right;
  }
  // Adds what this resolve wrote to the marks and clears the rows.
  void Finish(SurfaceMarks& marks);

 private:
  static constexpr int kRuns = 8;
  static constexpr std::int32_t kFree = INT32_MAX;    // a free run begins and ends past every column
  static constexpr std::int32_t kInBits = INT32_MIN;  // left[0] of a row in bits; run 1 its extent
  // Run i is [left[i], right[i]); the free runs come last.
  struct alignas(64) Row {
    std::int32_t left[kRuns] = {kFree, kFree, kFree, kFree, kFree, kFree, kFree, kFree};
    std::int32_t right[kRuns] = {kFree, kFree, kFree, kFree, kFree, kFree, kFree, kFree};
  };

  using Lanes = std::int32_t __attribute__((vector_size(16)));
  static Lanes Load(const std::int32_t* at) {
    Lanes lanes;
    std::memcpy(&lanes, at, sizeof lanes);
    return lanes;
  }
  // The runs sorted, those that end before the span form a prefix, and so do
  // those that begin at or before its end: [first, end) touch it. Both are
  // counted for all eight runs at once, without a branch a run.
  struct Touching {
    int first, end;
  };
  [[gnu::always_inline]] static Touching Find(const Row& row, int left, int right) {
    const Lanes l = {left, left, left, left}, r = {right, right, right, right};
    Lanes sum = ((Load(row.right) < l) & 1) + ((Load(row.right + 4) < l) & 1) +
                ((Load(row.left) <= r) & 0x10000) + ((Load(row.left + 4) <= r) & 0x10000);
    sum += __builtin_shufflevector(sum, sum, 2, 3, 0, 1);
    sum += __builtin_shufflevector(sum, sum, 1, 0, 3, 2);
    return {sum[0] & 0xFFFF, sum[0] >> 16};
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
  [[gnu::noinline]] void CoverBits(Row& row, int y, int left, int right);

  std::vector<Row> rows_;
  std::vector<std::uint64_t> bits_;  // words_ a row, used by the rows in bits
  std::size_t words_ = 0;
  std::uint8_t* pixels_ = nullptr;
  std::size_t width_ = 0;
  std::uint8_t color_ = 0;
  std::uint64_t written_ = 0;  // pixels written in this resolve
  int top_ = 0, bottom_ = 0;   // rows covered: [top_, bottom_)
};

}  // namespace gdi
