// What the calls resolved so far (the later ones) cover, row by row, while
// resolving kept drawing from the last call back to the first.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/surface_store.h"

namespace gdi {

// Counts every pixel stored (PixelsWritten).
extern std::uint64_t pixelsWritten;

// A row's covered columns as a few sorted runs: the later polygons of a
// timer message overlap, so together they cover a handful of intervals of a
// row, and a span is looked at run by run, however long it is. A row that
// needs more runs (a self-intersecting polygon's) keeps a bit a pixel
// instead. What is covered is what was written: the runs are also the marks.
// Reused from resolve to resolve; all clear between them.
class Coverage {
 public:
  void Prepare(Surface& surface);
  void SetColor(std::uint8_t color) { color_ = color; }
  // Writes the columns of [left, right) that no run covers, and covers them.
  void Cover(int y, int left, int right);
  // Covers the spans gathered in rows [top, bottom) and empties them.
  void CoverGathered(std::vector<RowMark>& gathered, int top, int bottom);
  // Adds what this resolve wrote to the marks and clears the rows.
  void Finish(SurfaceMarks& marks);

 private:
  static constexpr int kRuns = 7;
  static constexpr std::int32_t kInBits = -1;  // a row's count once it keeps bits
  static constexpr RowMark kFree = {INT32_MAX, INT32_MAX};
  struct alignas(64) Row {
    std::int32_t count = 0;  // runs, or kInBits; then run[0] is the extent written
    RowMark run[kRuns] = {kFree, kFree, kFree, kFree, kFree, kFree, kFree};
  };

  void Write(int y, int left, int right);
  void Insert(Row& row, int y, int at, int left, int right);
  void MoveToBits(Row& row, int y);
  void CoverBits(Row& row, int y, int left, int right);

  std::vector<Row> rows_;
  std::vector<std::uint64_t> bits_;  // words_ a row, used by the rows in bits
  std::size_t words_ = 0;
  std::uint8_t* pixels_ = nullptr;
  std::size_t width_ = 0;
  std::uint8_t color_ = 0;
  int top_ = 0, bottom_ = 0;  // rows covered: [top_, bottom_)
};

}  // namespace gdi
