#include "platform/gdi/coverage.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace gdi {

namespace {
constexpr std::uint64_t kAll = ~std::uint64_t{0};
}  // namespace

void Coverage::Prepare(Surface& surface) {
  const auto height = std::size_t(surface.height);
  words_ = (std::size_t(surface.width) + 63) / 64;
  if (rows_.size() < height) rows_.assign(height, Row{});
  if (bits_.size() < words_ * height) bits_.assign(words_ * height, 0);
  pixels_ = SurfaceStore::Pixels(surface).data();
  width_ = std::size_t(surface.width);
  top_ = INT_MAX;
  bottom_ = 0;
}

// Most pieces written are the few columns that a polygon sticks out of the
// later ones by: stored inline, without a call.
void Coverage::Write(int y, int left, int right) {
  std::uint8_t* at = pixels_ + std::size_t(y) * width_ + std::size_t(left);
  const auto count = std::size_t(right - left);
  pixelsWritten += count;
  if (count >= 16) {
    std::memset(at, color_, count);
  } else if (count >= 4) {
    const std::uint64_t eight = 0x0101010101010101u * color_;
    if (count >= 8) {
      std::memcpy(at, &eight, 8), std::memcpy(at + count - 8, &eight, 8);
    } else {
      std::memcpy(at, &eight, 4), std::memcpy(at + count - 4, &eight, 4);
    }
  } else {
    at[0] = at[count / 2] = at[count - 1] = color_;
  }
}

// The runs sorted, the runs that end before the span and those that begin
// at or before its end are counted for all runs at once, without a branch
// a run (a free run lies beyond every column).
void Coverage::Cover(int y, int left, int right) {
  Row& row = rows_[std::size_t(y)];
  if (row.count == kInBits) return CoverBits(row, y, left, right);
  RowMark* run = row.run;
  int first = 0, end = 0;  // the runs [first, end) touch the span
#pragma GCC unroll 8
  for (int i = 0; i < kRuns; ++i) first += run[i].right < left, end += run[i].left <= right;
  if (first == end) return Insert(row, y, first, left, right);
  if (left < run[first].left) Write(y, left, run[first].left);
  for (int i = first + 1; i < end; ++i) Write(y, run[i - 1].right, run[i].left);
  if (right > run[end - 1].right) Write(y, run[end - 1].right, right);
  // The runs it touches become one.
  run[first] = {std::min(left, run[first].left), std::max(right, run[end - 1].right)};
  const int gone = end - first - 1;
  if (gone == 0) return;
  for (int i = first + 1; i + gone < kRuns; ++i) run[i] = run[i + gone];
  for (int i = kRuns - gone; i < kRuns; ++i) run[i] = kFree;
  row.count -= gone;
}

// A span that touches no run: written whole, a run of its own.
void Coverage::Insert(Row& row, int y, int at, int left, int right) {
  if (row.count == kRuns) {
    MoveToBits(row, y);
    return CoverBits(row, y, left, right);
  }
  if (row.count == 0) top_ = std::min(top_, y), bottom_ = std::max(bottom_, y + 1);
  for (int i = row.count; i > at; --i) row.run[i] = row.run[i - 1];
  row.run[at] = {left, right};
  ++row.count;
  Write(y, left, right);
}

void Coverage::MoveToBits(Row& row, int y) {
  std::uint64_t* bits = bits_.data() + std::size_t(y) * words_;
  for (int i = 0; i < row.count; ++i) {
    const int left = row.run[i].left, right = row.run[i].right;
    const int firstWord = left >> 6, lastWord = (right - 1) >> 6;
    const std::uint64_t head = kAll << (left & 63), tail = kAll >> (63 - ((right - 1) & 63));
    if (firstWord == lastWord) {
      bits[firstWord] |= head & tail;
      continue;
    }
    bits[firstWord] |= head;
    std::fill(bits + firstWord + 1, bits + lastWord, kAll);
    bits[lastWord] |= tail;
  }
  row.run[0] = {row.run[0].left, row.run[row.count - 1].right};
  std::fill(row.run + 1, row.run + kRuns, kFree);
  row.count = kInBits;
}

// Word by word: the open columns of each are written, neighbours across
// words in one piece.
void Coverage::CoverBits(Row& row, int y, int left, int right) {
  row.run[0] = {std::min(row.run[0].left, left), std::max(row.run[0].right, right)};
  std::uint64_t* bits = bits_.data() + std::size_t(y) * words_;
  const int firstWord = left >> 6, lastWord = (right - 1) >> 6;
  int openFrom = -1, openTo = -1;  // open columns not written yet
  for (int w = firstWord; w <= lastWord; ++w) {
    std::uint64_t inSpan = kAll;
    if (w == firstWord) inSpan &= kAll << (left & 63);
    if (w == lastWord) inSpan &= kAll >> (63 - ((right - 1) & 63));
    std::uint64_t open = inSpan & ~bits[w];
    bits[w] |= inSpan;
    while (open != 0) {  // each run of open columns in the word
      const int start = __builtin_ctzll(open);
      const std::uint64_t rest = open >> start;
      const int length = rest == (kAll >> start) ? 64 - start : __builtin_ctzll(~rest);
      const int from = (w << 6) + start, to = from + length;
      if (from != openTo) {
        if (openFrom < openTo) Write(y, openFrom, openTo);
        openFrom = from;
      }
      openTo = to;
      open = start + length >= 64 ? 0 : open & (kAll << (start + length));
    }
  }
  if (openFrom < openTo) Write(y, openFrom, openTo);
}

void Coverage::CoverGathered(std::vector<RowMark>& gathered, int top, int bottom) {
  for (int y = top; y < bottom; ++y) {
    RowMark& span = gathered[std::size_t(y)];
    if (span.left < span.right) Cover(y, span.left, span.right);
    span = {};
  }
}

void Coverage::Finish(SurfaceMarks& marks) {
  for (int y = top_; y < bottom_; ++y) {
    Row& row = rows_[std::size_t(y)];
    if (row.count == 0) continue;
    const RowMark written = row.count == kInBits ? row.run[0] : RowMark{row.run[0].left, row.run[row.count - 1].right};
    Mark(marks, y, written.left, written.right);
    if (row.count == kInBits) {
      std::uint64_t* bits = bits_.data() + std::size_t(y) * words_;
      std::fill(bits + (written.left >> 6), bits + ((written.right - 1) >> 6) + 1, 0);
    }
    row = Row{};
  }
}

}  // namespace gdi
