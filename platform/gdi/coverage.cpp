/*
 * Paints a surface from the last drawing call back to the first, so a covered column keeps its
 * pixel and only the gaps are written. Prepare must run before any covering, and it relies on
 * Finish having left the rows and bits clear. In between, Merge and Insert keep a row's cover as
 * sorted runs. Once an eighth run is needed, or the row is taken in bits, MoveToBits switches it
 * over, and it stays in bits until Finish.
 */
#include "platform/gdi/coverage.h"

#include <algorithm>

#include "platform/gdi/bit_runs.h"
#include "platform/gdi/surface_store.h"

namespace gdi {

namespace {

constexpr std::uint64_t kAll = ~std::uint64_t{0};

// The bits of columns [left, right) in their first and last word.
struct WordMasks {
  int firstWord, lastWord;
  std::uint64_t head, tail;
};
// Needs left < right. Working from right - 1 keeps both shifts within 0 to 63, even where right is
// a multiple of 64. Columns [60, 70) give words 0 and 1, a head of bits 60 to 63 and a tail of
// bits 0 to 5. Within a single word the span is head & tail.
WordMasks MasksOf(int left, int right) {
  return {left >> 6, (right - 1) >> 6, kAll << (left & 63), kAll >> (63 - ((right - 1) & 63))};
}

}  // namespace

void Coverage::Prepare(Surface& surface) {
  const auto height = std::size_t(surface.height);
  words_ = (std::size_t(surface.width) + 63) / 64 + 1;
  if (rows_.size() < height) rows_.assign(height, Row{});
  // Enough words from an earlier resolve are reused as they are: all are zero by then, so rows of
  // another width can be laid out over them.
  if (bits_.size() < words_ * height + kWordsPastTheRow) bits_.assign(words_ * height + kWordsPastTheRow, 0);
  if (open_.size() < words_ + kWordsPastTheRow) open_.resize(words_ + kWordsPastTheRow);
  if (openWords_.size() < words_ / 64 + 1) openWords_.resize(words_ / 64 + 1);
  pixels_ = SurfaceStore::Pixels(surface).data();
  width_ = std::size_t(surface.width);
  written_ = 0;
  // An empty range, so that Finish visits no row when nothing was covered.
  top_ = INT_MAX;
  bottom_ = 0;
}

// With runs [10, 20) and [30, 40), a span [15, 35) writes just [20, 30) and leaves the one run
// [10, 40). The gaps are written first because they are found from the old ends.
void Coverage::Merge(Row& row, int y, Touching touching, int left, int right) {
  const int first = touching.first, end = touching.end;
  if (first == end) return Insert(row, y, first, left, right);
  if (left < row.left[first]) Write(y, left, row.left[first]);
  for (int i = first + 1; i < end; ++i) Write(y, row.right[i - 1], row.left[i]);
  if (right > row.right[end - 1]) Write(y, row.right[end - 1], right);
  // The runs it touches become one.
  row.left[first] = std::min(left, row.left[first]);
  row.right[first] = std::max(right, row.right[end - 1]);
  const int gone = end - first - 1;
  // The runs after the merged ones move down, and the places this empties become free again, since
  // a free run is what stops the scans.
  for (int i = first + 1; i < kRuns; ++i) {
    row.left[i] = i + gone < kRuns ? row.left[i + gone] : kFree;
    row.right[i] = i + gone < kRuns ? row.right[i + gone] : kFree;
  }
}

// A span that touches no run: written whole, a run of its own.
void Coverage::Insert(Row& row, int y, int at, int left, int right) {
  if (row.left[kRuns - 1] != kFree) {
    MoveToBits(row, y);
    return CoverSpanInBits(y, left, right);
  }
  if (row.left[0] == kFree) top_ = std::min(top_, y), bottom_ = std::max(bottom_, y + 1);
  if (row.left[at] != kFree) {  // mostly the new run comes last
    for (int i = kRuns - 1; i > at; --i) row.left[i] = row.left[i - 1], row.right[i] = row.right[i - 1];
  }
  row.left[at] = left, row.right[at] = right;
  Write(y, left, right);
}

void Coverage::MoveToBits(Row& row, int y) {
  if (row.left[0] == kFree) top_ = std::min(top_, y), bottom_ = std::max(bottom_, y + 1);
  std::uint64_t* bits = bits_.data() + std::size_t(y) * words_;
  for (int i = 0; i < kRuns && row.left[i] != kFree; ++i) {
    const WordMasks m = MasksOf(row.left[i], row.right[i]);
    if (m.firstWord == m.lastWord) {
      bits[m.firstWord] |= m.head & m.tail;
      continue;
    }
    // Two runs can share an end word, so those are ORed in; the words between belong wholly to
    // this run.
    bits[m.firstWord] |= m.head;
    std::fill(bits + m.firstWord + 1, bits + m.lastWord, kAll);
    bits[m.lastWord] |= m.tail;
  }
  row = Row{};
  row.left[0] = kInBits;
}

// A run going from bit 63 of word w into bit 0 of the next is written in one piece.
void Coverage::WriteOpen(int y, int w, std::uint64_t open, std::uint64_t nextOpen) {
  int i = 0;
  ForEachRunOfBits(
      [&](int& word, std::uint64_t& bits) {
        if (i == 2) return false;
        word = w + i, bits = i == 0 ? open : nextOpen;
        return ++i, true;
      },
      [&](int left, int right) { Write(y, left, right); });
}

// Word by word: the open columns of each are written, neighbours across
// words in one piece.
void Coverage::CoverSpanInBits(int y, int left, int right) {
  std::uint64_t* bits = bits_.data() + std::size_t(y) * words_;
  const WordMasks m = MasksOf(left, right);
  int w = m.firstWord;
  ForEachRunOfBits(
      [&](int& at, std::uint64_t& word) {
        if (w > m.lastWord) return false;
        at = w;
        // Both masks apply when the span begins and ends in this word.
        const std::uint64_t inSpan = (w == m.firstWord ? m.head : kAll) & (w == m.lastWord ? m.tail : kAll);
        const std::uint64_t open = inSpan & ~bits[w];
        bits[w++] |= inSpan;
        word = open;
        return true;
      },
      [&](int from, int to) { Write(y, from, to); });
}

// For a row in bits, first and last pick the words to read, so they must be columns of the
// surface.
bool Coverage::Covers(int y, std::int64_t first, std::int64_t last) const {
  if (first > last) return true;
  const Row& row = rows_[std::size_t(y)];
  if (row.left[0] != kInBits) {
    // The runs never touch one another: one holds all of it, or none does.
    for (int i = 0; i < kRuns && row.left[i] <= first; ++i)
      if (row.right[i] > last) return true;
    return false;
  }
  const std::uint64_t* bits = bits_.data() + std::size_t(y) * words_;
  const WordMasks m = MasksOf(int(first), int(last) + 1);
  if (m.firstWord == m.lastWord) return (bits[m.firstWord] & m.head & m.tail) == (m.head & m.tail);
  if ((bits[m.firstWord] & m.head) != m.head || (bits[m.lastWord] & m.tail) != m.tail) return false;
  for (int w = m.firstWord + 1; w < m.lastWord; ++w)
    if (bits[w] != kAll) return false;
  return true;
}

void Coverage::Finish(Surface& surface) {
  SurfaceMarks& marks = SurfaceStore::Marks(surface);
  for (int y = top_; y < bottom_; ++y) {
    Row& row = rows_[std::size_t(y)];
    if (row.left[0] == kFree) continue;
    if (row.left[0] == kInBits) {
      // The first and the last column covered, cleared on the way; a row of
      // many spans may have found none to cover.
      std::uint64_t* bits = bits_.data() + std::size_t(y) * words_;
      // The row's last word is the spare one, which holds no column.
      int first = 0, last = int(words_) - 2;
      while (first <= last && bits[first] == 0) ++first;
      while (last >= first && bits[last] == 0) --last;
      if (first <= last) {
        // One range from the first covered column to past the last, gaps included: a top bit of 5
        // in word 1 ends it at 64 + 64 - 58 = 70.
        MarkRow(marks, y, (first << 6) + __builtin_ctzll(bits[first]),
                (last << 6) + 64 - __builtin_clzll(bits[last]));
        std::fill(bits + first, bits + last + 1, 0);
      }
    } else {
      const int last = int(std::find(row.left, row.left + kRuns, kFree) - row.left) - 1;
      MarkRow(marks, y, row.left[0], row.right[last]);
    }
    row = Row{};
  }
  SurfaceStore::Written(surface) += written_;
}

}  // namespace gdi
