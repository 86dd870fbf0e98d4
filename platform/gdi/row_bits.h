// A row of a polygon that many edges cross, in bits, found without sorting
// the crossings. A pixel is in when an odd number of the row's crossings lie
// at or left of it (a crossing's x being the first pixel at or right of
// it), so each crossing toggles the bit of its column and the fill is the
// running parity of the toggles; an outline's runs are added as they are.
// The words are the surface row's: bit b of word w is column 64w + b.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/gdi/edge_lanes.h"
#include "platform/gdi/edge_table.h"

namespace gdi {

constexpr std::uint64_t kAllBits = ~std::uint64_t{0};

// The words of a row, reused from row to row (clear between rows), and the
// area they serve. A value on the stack while a run of rows is walked, so
// that the compiler keeps it in registers (a store into the words could
// otherwise change it, for all it knows).
struct RowWords {
  std::uint64_t* toggles;    // a spare word past the area's last takes what lies right of it
  std::uint64_t* runs;
  std::int64_t left, right;  // the area's columns
  std::int64_t past;         // the spare word's first column, where nothing is read
  int lastWord;

  // A crossing at column x of [left, right]: left of the area, a crossing
  // counts for every pixel of the row, so it is put at the area's first
  // column; right of it, for none, so it is put at `right`. A row has an
  // even number of crossings, so the parity is even right of the area.
  [[gnu::always_inline]] void Toggle(std::int64_t x) const {
    toggles[x >> 6] ^= std::uint64_t{1} << (x & 63);
  }
  // A line's pixel at column x of the area, or at `past`.
  [[gnu::always_inline]] void AddPixel(std::int64_t x) const { runs[x >> 6] |= std::uint64_t{1} << (x & 63); }
  // Columns [from, end) of the area, not empty, or [past, past + 1).
  [[gnu::always_inline]] void AddRun(std::int64_t from, std::int64_t end) const {
    const int w0 = int(from >> 6), w1 = int((end - 1) >> 6);
    const std::uint64_t head = kAllBits << (from & 63), tail = kAllBits >> (63 - ((end - 1) & 63));
    if (w0 == w1) {
      runs[w0] |= head & tail;
      return;
    }
    runs[w0] |= head;
    std::fill(runs + w0 + 1, runs + w1, kAllBits);
    runs[w1] |= tail;
  }
  // Hands the row's toggles and runs in words [from, to], where everything
  // toggled or added lies, to writer.Bits(y, from, to, toggles, runs), which
  // clears them (cover_words.h).
  template <class Writer>
  [[gnu::always_inline]] void Finish(int y, int from, int to, Writer& writer) const {
    writer.Bits(y, from, to, toggles, runs);
    toggles[lastWord + 1] = runs[lastWord + 1] = 0;
  }
};

class RowBits {
 public:
  // For the rows of an area; allocates only for a wider area than before.
  RowWords Prepare(Columns area) {
    const int lastWord = int((area.right - 1) >> 6);
    const auto words = std::size_t(lastWord) + 2;
    if (toggles_.size() < words) toggles_.assign(words, 0), runs_.assign(words, 0);
    return {toggles_.data(), runs_.data(), area.left, area.right, std::int64_t(lastWord + 1) * 64, lastWord};
  }

 private:
  std::vector<std::uint64_t> toggles_, runs_;
};

// The words that the edges reach over the next `rows` rows, from the row
// they are on: an edge moves by stepX or stepX + 1 a row, and its line keeps
// within its columns. An edge far off the area may come into it after a few
// rows of long steps; one whose step alone spans the coordinates' range may
// reach anywhere (and rows times its step could overflow).
inline void WordsReached(std::span<const Edge> e, std::int64_t rows, bool lines, const RowWords& words,
                         int& from, int& to) {
  constexpr std::int64_t kLongest = std::int64_t{1} << 31;  // rows, too, stay below it
  std::int64_t lo = words.right, hi = words.left;
  for (const Edge& edge : e) {
    if (edge.stepX <= -kLongest || edge.stepX >= kLongest) {
      lo = words.left, hi = words.right;
      continue;
    }
    lo = std::min(lo, edge.x + std::min<std::int64_t>(0, rows * edge.stepX));
    hi = std::max(hi, edge.x + std::max<std::int64_t>(0, rows * (edge.stepX + 1)));
    if (lines) lo = std::min(lo, edge.line.low), hi = std::max(hi, edge.line.high - 1);
  }
  from = int(std::clamp(lo, words.left, words.right - 1) >> 6);
  to = int(std::clamp(hi, words.left, words.right - 1) >> 6);
}

// Where the edges of many-edged rows are stepped (edge_lanes.h).
struct ManyEdges {
  EdgeLanes<std::int16_t> narrow;
  EdgeLanes<std::int32_t> middle;
  EdgeLanes<std::int64_t> wide;
};

template <bool kLines, class T, class Writer>
void WalkRowsInBits(EdgeLanes<T>& lanes, const RowWords words, std::span<Edge> e, win::LONG y, win::LONG until,
                    Writer& writer) {
  int from, to;
  WordsReached(e, until - y, kLines, words, from, to);
  lanes.template Load<kLines>(e);
  const T *column = lanes.Column(), *first = lanes.First(), *end = lanes.End();
  const int steep = lanes.SteepCount(), level = lanes.SteepSlots(), levelEnd = lanes.LevelEnd();
  for (; y < until; ++y) {
    lanes.template Row<kLines>(T(words.left), T(words.right), T(words.past));
    for (int i = 0; i < steep; ++i) words.Toggle(column[i]), words.AddPixel(first[i]);
    for (int i = level; i < levelEnd; ++i) {
      words.Toggle(column[i]);
      if constexpr (kLines) words.AddRun(first[i], end[i]);
    }
    words.Finish(y, from, to, writer);
  }
  lanes.Store(e);
}

// Rows [y, until) that the same edges cross, more than two of them, in bits:
// the crossings toggle the fill and, with kLines, the lines' runs are added.
template <bool kLines, class Writer>
void RowsInBits(ManyEdges& lanes, const RowWords words, std::span<Edge> e, win::LONG y, win::LONG until,
                Writer& writer) {
  const std::int64_t rows = until - y;
  if (EdgeLanes<std::int16_t>::Fit(e, rows)) return WalkRowsInBits<kLines>(lanes.narrow, words, e, y, until, writer);
  if (EdgeLanes<std::int32_t>::Fit(e, rows)) return WalkRowsInBits<kLines>(lanes.middle, words, e, y, until, writer);
  WalkRowsInBits<kLines>(lanes.wide, words, e, y, until, writer);
}

}  // namespace gdi
