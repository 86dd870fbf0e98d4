// A row found in bits (row_bits.h) taken into the cover's row of bits
// (coverage.h) word by word: the fill is the running parity of the
// crossings' toggles, the lines' runs are added to it, and what no later
// call covers yet comes back to be written. Several words at a time, in
// the widest vector registers the processor has (chosen once).
#pragma once

#include <cstddef>
#include <cstdint>

namespace gdi {

// Words past the last one asked for that every array handed in must have:
// they are read, the cover's written back unchanged, the toggles' and the
// runs' cleared.
constexpr int kWordsPastTheRow = 8;

// Words [from, to] of a row: toggles and runs, both cleared on the way, and
// the cover's words, which take the row's pixels. open[w - from] gets word
// w's pixels that the cover did not have, and bit i of openWords[i / 64]
// tells whether word from + i got any.
void TakeRowWords(std::uint64_t* toggles, std::uint64_t* runs, std::uint64_t* cover, int from, int to,
                  std::uint64_t* open, std::uint64_t* openWords);

// Writes `color` into the pixels of TakeRowWords' open words (`words` of
// them, from word `from` of a row of `width` pixels at `row`), 32 pixels at
// a time, and returns how many it wrote.
std::uint64_t WriteOpenWords(std::uint8_t* row, std::size_t width, int from, const std::uint64_t* open,
                             const std::uint64_t* openWords, int words, std::uint8_t color);

}  // namespace gdi
