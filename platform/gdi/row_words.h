// The words of a row of a polygon that many edges cross, found in bits
// without sorting the crossings (row_bits.h): a pixel is in when an odd
// number of the row's crossings lie at or left of it (a crossing's x being
// the first pixel at or right of it), so each crossing toggles the bit of
// its column and the fill is the running parity of the toggles; an
// outline's runs are added as they are. The words are the surface row's:
// bit b of word w is column 64w + b.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/cover_words.h"
#include "platform/gdi/edge_table.h"

namespace gdi {

// The words of a row, reused from row to row (clear between rows), and the
// area they serve. A crossing left of the area counts for every pixel of the
// row, so it is put at the area's first column; one right of it, for none,
// so it is put at `right`: a row has an even number of crossings, so the
// parity is even right of the area.
struct RowWords {
  std::uint64_t* toggles;    // a spare word past the area's last takes what lies right of it
  std::uint64_t* runs;
  std::int64_t left, right;  // the area's columns
  std::int64_t past;         // the spare word's first column
  int lastWord;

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
    const auto words = std::size_t(lastWord) + 2 + kWordsPastTheRow;
    if (toggles_.size() < words) toggles_.assign(words, 0), runs_.assign(words, 0);
    return {toggles_.data(), runs_.data(), area.left, area.right, std::int64_t(lastWord + 1) * 64, lastWord};
  }

 private:
  std::vector<std::uint64_t> toggles_, runs_;
};

}  // namespace gdi
