// Runs of set bits in a row of 64-bit words, where bit b of word w stands
// for column 64w + b.
#pragma once

#include <cstdint>

namespace gdi {

// Calls visit(left, right) for each run of set bits of the words that
// next(w, bits) gives, one a call, until it returns false: each its index w
// and its bits, in rising order of w. A run that goes on into the next word
// is given whole.
template <class Next, class Visit>
[[gnu::always_inline]] inline void ForEachRunOfBits(Next&& next, Visit&& visit) {
  int from = 0, to = 0;  // the run not visited yet, while from < to
  int w;
  std::uint64_t bits;
  while (next(w, bits)) {
    // Adding the lowest set bit to the bits clears their lowest run and sets
    // the bit past it.
    while (bits != 0) {
      const std::uint64_t past = bits + (bits & -bits);
      const int left = (w << 6) + __builtin_ctzll(bits),
                right = (w << 6) + (past == 0 ? 64 : __builtin_ctzll(past));
      if (left != to) {
        if (from < to) visit(from, to);
        from = left;
      }
      to = right;
      bits &= past;
    }
  }
  if (from < to) visit(from, to);
}

}  // namespace gdi
