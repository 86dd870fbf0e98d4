#include "platform/gdi/cover_words.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/vector_ways.h"

// The helpers below are inlined into each way, so no vector crosses a call
// whatever registers the baseline has.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace gdi {
namespace {

// Each word's toggles become the running parity within it (a prefix XOR);
// the same for a word or a vector of them.
template <class Words>
[[gnu::always_inline]] inline Words ParityWithin(Words t) {
  t ^= t << 1, t ^= t << 2, t ^= t << 4, t ^= t << 8, t ^= t << 16, t ^= t << 32;
  return t;
}

template <int kWords>
struct Lanes {
  typedef std::uint64_t Words __attribute__((vector_size(8 * kWords)));
  typedef std::int32_t Halves __attribute__((vector_size(8 * kWords)));
  typedef std::int64_t Signed __attribute__((vector_size(8 * kWords)));
};

template <class Words>
[[gnu::always_inline]] inline Words Load(const std::uint64_t* at) {
  Words words;
  std::memcpy(&words, at, sizeof words);
  return words;
}
template <class Words>
[[gnu::always_inline]] inline void Store(std::uint64_t* at, Words words) {
  std::memcpy(at, &words, sizeof words);
}

// All ones in the words whose top bit is set: the sign of their upper
// halves, spread over each word (SSE2 has no 64-bit arithmetic shift).
template <int kWords>
[[gnu::always_inline]] inline typename Lanes<kWords>::Words TopBits(typename Lanes<kWords>::Words t) {
  using Halves = typename Lanes<kWords>::Halves;
  const Halves signs = Halves(t) >> 31;
  if constexpr (kWords == 2) {
    return typename Lanes<kWords>::Words(__builtin_shufflevector(signs, signs, 1, 1, 3, 3));
  } else {
    return typename Lanes<kWords>::Words(__builtin_shufflevector(signs, signs, 1, 1, 3, 3, 5, 5, 7, 7));
  }
}

// The parity of the words before each within the vector (odd: the words
// whose own parity is odd), and that of all of them in every word.
template <int kWords>
[[gnu::always_inline]] inline void ParityBefore(typename Lanes<kWords>::Words odd,
                                                typename Lanes<kWords>::Words& before,
                                                typename Lanes<kWords>::Words& all) {
  const typename Lanes<kWords>::Words none{};
  if constexpr (kWords == 2) {
    before = __builtin_shufflevector(none, odd, 0, 2);
    all = __builtin_shufflevector(odd ^ before, odd ^ before, 1, 1);
  } else {
    const auto pairs = odd ^ __builtin_shufflevector(none, odd, 0, 4, 5, 6);
    const auto upTo = pairs ^ __builtin_shufflevector(none, pairs, 0, 1, 4, 5);
    before = __builtin_shufflevector(none, upTo, 0, 4, 5, 6);
    all = __builtin_shufflevector(upTo, upTo, 3, 3, 3, 3);
  }
}

// Whether each word has a bit set, as bit i for word i: the lanes' bits
// put together by halving the vector, without a move out of it a lane.
template <int kWords>
[[gnu::always_inline]] inline std::uint64_t Nonzero(typename Lanes<kWords>::Words words) {
  using Words = typename Lanes<kWords>::Words;
  Words bit;
  for (int i = 0; i < kWords; ++i) bit[i] = std::uint64_t{1} << i;
  Words set = (words != 0) & bit;
  if constexpr (kWords == 4) {
    set |= __builtin_shufflevector(set, set, 2, 3, 2, 3);
    set |= __builtin_shufflevector(set, set, 1, 1, 1, 1);
  } else {
    set |= __builtin_shufflevector(set, set, 1, 1);
  }
  return set[0];
}

// A vector of words at a time; the last one's words past `to` are left as
// they were in the cover and cleared in the toggles and runs, where they
// hold nothing of the row's or the spare word's (row_bits.h), cleared anyway.
// Which words are open is kept in a register for each 64 of them.
template <int kWords>
[[gnu::always_inline]] inline void TakeWords(std::uint64_t* toggles, std::uint64_t* runs,
                                             std::uint64_t* cover, int from, int to, std::uint64_t* open,
                                             std::uint64_t* openWords) {
  using Words = typename Lanes<kWords>::Words;
  static_assert(kWords <= kWordsPastTheRow && 64 % kWords == 0);
  typename Lanes<kWords>::Signed lane;
  for (int i = 0; i < kWords; ++i) lane[i] = i;
  Words parity{};          // of the words before, in every lane
  std::uint64_t have = 0;  // which of the 64 words that word i is among are open, so far
  for (int w = from, i = 0; w <= to; w += kWords, i += kWords) {
    Words t = ParityWithin(Load<Words>(toggles + w));
    Words before, all;
    ParityBefore<kWords>(TopBits<kWords>(t), before, all);
    t ^= before ^ parity;
    parity ^= all;
    Words pixels = t | Load<Words>(runs + w);
    if (w + kWords > to) pixels &= Words(lane <= to - w);  // the row ends in this vector
    const Words covered = Load<Words>(cover + w);
    const Words fresh = pixels & ~covered;
    Store(open + i, fresh);
    have |= Nonzero<kWords>(fresh) << (i & 63);
    if ((i & 63) == 64 - kWords || w + kWords > to) openWords[i >> 6] = have, have = 0;
    Store(cover + w, covered | pixels);
    Store(toggles + w, Words{});
    Store(runs + w, Words{});
  }
}

typedef std::int8_t Bytes __attribute__((vector_size(32)));

// 0 or -1 in byte i for bit i of `bits`: each byte of the word spread over
// eight, within each half of the vector, and its own bit picked out.
[[gnu::always_inline]] inline Bytes Spread(std::uint32_t bits) {
  typedef std::uint32_t Quarters __attribute__((vector_size(32)));
  const Bytes all = Bytes(Quarters{} + bits);  // bits' bytes 0 to 3, again and again
  const Bytes spread = __builtin_shufflevector(all, all, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 18,
                                               18, 18, 18, 18, 18, 18, 18, 19, 19, 19, 19, 19, 19, 19, 19);
  const Bytes bit = {1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128,
                     1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128};
  return Bytes((spread & bit) == bit);
}

// The pixels of `bits` in 32 pixels at `at` take the colour; the others
// are written back as they were.
[[gnu::always_inline]] inline void Blend(std::uint8_t* at, std::uint32_t bits, Bytes color) {
  Bytes pixels;
  std::memcpy(&pixels, at, sizeof pixels);
  const Bytes in = Spread(bits);
  pixels = (pixels & ~in) | (color & in);
  std::memcpy(at, &pixels, sizeof pixels);
}

[[gnu::always_inline]] inline std::uint64_t WriteWords(std::uint8_t* row, std::size_t width, int from,
                                                       const std::uint64_t* open,
                                                       const std::uint64_t* openWords, int words,
                                                       std::uint8_t color) {
  const Bytes colors = Bytes{} + std::int8_t(color);
  std::uint64_t written = 0;
  for (int k = 0; k * 64 < words; ++k) {
    for (std::uint64_t have = openWords[k]; have != 0; have &= have - 1) {
      const int i = k * 64 + __builtin_ctzll(have);
      const std::uint64_t bits = open[i];
      const auto column = std::size_t(from + i) * 64;
      written += std::uint64_t(__builtin_popcountll(bits));
      if (column + 64 <= width) {
        Blend(row + column, std::uint32_t(bits), colors);
        Blend(row + column + 32, std::uint32_t(bits >> 32), colors);
        continue;
      }
      // A word that the row ends in: its pixels one by one.
      for (std::uint64_t left = bits; left != 0; left &= left - 1)
        row[column + std::size_t(__builtin_ctzll(left))] = color;
    }
  }
  return written;
}

void TakeRowWordsBaseline(std::uint64_t* toggles, std::uint64_t* runs, std::uint64_t* cover, int from, int to,
                          std::uint64_t* open, std::uint64_t* openWords) {
  TakeWords<2>(toggles, runs, cover, from, to, open, openWords);
}

#if defined(__x86_64__) || defined(__i386__)
[[gnu::target("avx2,bmi2")]] void TakeRowWordsAvx2(std::uint64_t* toggles, std::uint64_t* runs,
                                                   std::uint64_t* cover, int from, int to,
                                                   std::uint64_t* open, std::uint64_t* openWords) {
  TakeWords<4>(toggles, runs, cover, from, to, open, openWords);
}
#endif

std::uint64_t WriteOpenWordsBaseline(std::uint8_t* row, std::size_t width, int from,
                                     const std::uint64_t* open, const std::uint64_t* openWords, int words,
                                     std::uint8_t color) {
  return WriteWords(row, width, from, open, openWords, words, color);
}

#if defined(__x86_64__) || defined(__i386__)
[[gnu::target("avx2,bmi2")]] std::uint64_t WriteOpenWordsAvx2(std::uint8_t* row, std::size_t width, int from,
                                                              const std::uint64_t* open,
                                                              const std::uint64_t* openWords, int words,
                                                              std::uint8_t color) {
  return WriteWords(row, width, from, open, openWords, words, color);
}
#endif

}  // namespace

std::uint64_t WriteOpenWords(std::uint8_t* row, std::size_t width, int from, const std::uint64_t* open,
                             const std::uint64_t* openWords, int words, std::uint8_t color) {
#if defined(__x86_64__) || defined(__i386__)
  if (ChosenVectorWay() == VectorWay::avx2)
    return WriteOpenWordsAvx2(row, width, from, open, openWords, words, color);
#endif
  return WriteOpenWordsBaseline(row, width, from, open, openWords, words, color);
}

void TakeRowWords(std::uint64_t* toggles, std::uint64_t* runs, std::uint64_t* cover, int from, int to,
                  std::uint64_t* open, std::uint64_t* openWords) {
#if defined(__x86_64__) || defined(__i386__)
  if (ChosenVectorWay() == VectorWay::avx2)
    return TakeRowWordsAvx2(toggles, runs, cover, from, to, open, openWords);
#endif
  TakeRowWordsBaseline(toggles, runs, cover, from, to, open, openWords);
}

}  // namespace gdi
