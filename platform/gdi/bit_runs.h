// Runs of set bits in a row of 64-bit words, where bit b of word w stands
// for column 64w + b.
#pragma once

#include <cstdint>

namespace gdi {

// Calls visit(left, right) for each run of set bits of `count` words, the
// i-th as wordAt(i, w) gives it (its bits, and its index w), in order of
// their indices, once each; a run that goes on into the next word is given
// whole.
template <class WordAt, class Visit>
[[gnu::always_inline]] inline void ForEachRunOfBits(int count, WordAt&& wordAt, Visit&& visit) {
  int from = 0, to = 0;  // the run not visited yet, while from < to
  for (int i = 0; i < count; ++i) {
    int w;
    std::uint64_t bits = wordAt(i, w);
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
