// A row of a polygon that many edges cross, in bits, found without sorting
// the crossings. A pixel is in when an odd number of the row's crossings lie
// at or left of it (a crossing's x being the first pixel at or right of
// it), so each crossing toggles the bit of its column and the fill is the
// running parity of the toggles; an outline's runs are added as they are.
// The words are the surface row's: bit b of word w is column 64w + b.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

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
  int lastWord;
  std::uint64_t lastBits;    // the area's columns in its last word

  // A crossing at x, which may lie outside the area: left of it, it counts
  // for every pixel of the row; right of it, for none (its bit lies past the
  // area, where nothing is read).
  [[gnu::always_inline]] void Toggle(std::int64_t x) const {
    const auto at = int(std::clamp(x, left, right));
    toggles[at >> 6] ^= std::uint64_t{1} << (at & 63);
  }
  // Columns [from, end) of the area, not empty.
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
  // Hands the row's pixels in words [from, to], where everything toggled or
  // added lies, to writer.Bits(y, from, to, wordAt): wordAt(w) gives word w's
  // pixels, once each, in order, and clears the word for the next row.
  template <class Writer>
  [[gnu::always_inline]] void Finish(int y, int from, int to, Writer& writer) const {
    RunningParity(from, to);
    std::uint64_t parity = 0;  // all ones while the parity is odd
    writer.Bits(y, from, to, [&](int w) {
      const std::uint64_t t = toggles[w] ^ parity;
      parity = std::uint64_t(0) - (t >> 63);
      const std::uint64_t pixels = t | runs[w];
      toggles[w] = runs[w] = 0;
      return pixels & (w == lastWord ? lastBits : kAllBits);
    });
    toggles[lastWord + 1] = 0;
  }
  // Each word's toggles become the running parity within it (a prefix
  // XOR), two words at a time: the words do not depend on each other.
  void RunningParity(int from, int to) const {
    using Two = std::uint64_t __attribute__((vector_size(16)));
    int w = from;
    for (; w < to; w += 2) {
      Two t;
      std::memcpy(&t, toggles + w, sizeof t);
      t ^= t << 1, t ^= t << 2, t ^= t << 4, t ^= t << 8, t ^= t << 16, t ^= t << 32;
      std::memcpy(toggles + w, &t, sizeof t);
    }
    if (w == to) {
      std::uint64_t t = toggles[w];
      t ^= t << 1, t ^= t << 2, t ^= t << 4, t ^= t << 8, t ^= t << 16, t ^= t << 32;
      toggles[w] = t;
    }
  }
};

class RowBits {
 public:
  // For the rows of an area; allocates only for a wider area than before.
  RowWords Prepare(Columns area) {
    const int lastWord = int((area.right - 1) >> 6);
    const auto words = std::size_t(lastWord) + 2;
    if (toggles_.size() < words) toggles_.assign(words, 0), runs_.assign(words, 0);
    return {toggles_.data(), runs_.data(), area.left, area.right, lastWord,
            kAllBits >> (63 - ((area.right - 1) & 63))};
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

}  // namespace gdi
