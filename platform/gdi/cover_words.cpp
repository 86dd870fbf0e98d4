#include "platform/gdi/cover_words.h"

#include <cstring>

#include "platform/gdi/cover_words_testing.h"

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

// One word, with the parity of the words before it (all ones when odd).
[[gnu::always_inline]] inline void TakeWord(std::uint64_t* toggles, std::uint64_t* runs, std::uint64_t* cover,
                                            int w, std::uint64_t& parity, std::uint64_t* open) {
  const std::uint64_t t = ParityWithin(toggles[w]) ^ parity;
  parity = std::uint64_t(std::int64_t(t) >> 63);
  const std::uint64_t pixels = t | runs[w];
  *open = pixels & ~cover[w];
  cover[w] |= pixels;
  toggles[w] = runs[w] = 0;
}

template <int kWords>
struct Lanes {
  typedef std::uint64_t Words __attribute__((vector_size(8 * kWords)));
  typedef std::int32_t Halves __attribute__((vector_size(8 * kWords)));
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
[[gnu::always_inline]] inline void ParityBefore(typename Lanes<kWords>::Words odd, typename Lanes<kWords>::Words& before,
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

template <int kWords>
[[gnu::always_inline]] inline void TakeWords(std::uint64_t* toggles, std::uint64_t* runs, std::uint64_t* cover,
                                             int from, int to, std::uint64_t* open) {
  using Words = typename Lanes<kWords>::Words;
  Words parity{};  // of the words before, in every lane
  int w = from;
  for (; w + kWords - 1 <= to; w += kWords) {
    Words t = ParityWithin(Load<Words>(toggles + w));
    Words before, all;
    ParityBefore<kWords>(TopBits<kWords>(t), before, all);
    t ^= before ^ parity;
    parity ^= all;
    const Words pixels = t | Load<Words>(runs + w), covered = Load<Words>(cover + w);
    Store(open + (w - from), pixels & ~covered);
    Store(cover + w, covered | pixels);
    Store(toggles + w, Words{});
    Store(runs + w, Words{});
  }
  std::uint64_t last = parity[0];
  for (; w <= to; ++w) TakeWord(toggles, runs, cover, w, last, open + (w - from));
}

void TakeRowWordsBaseline(std::uint64_t* toggles, std::uint64_t* runs, std::uint64_t* cover, int from, int to,
                          std::uint64_t* open) {
  TakeWords<2>(toggles, runs, cover, from, to, open);
}

#if defined(__x86_64__) || defined(__i386__)
#define QUELLIX_AVX2 1
[[gnu::target("avx2")]] void TakeRowWordsAvx2(std::uint64_t* toggles, std::uint64_t* runs, std::uint64_t* cover,
                                               int from, int to, std::uint64_t* open) {
  TakeWords<4>(toggles, runs, cover, from, to, open);
}
#endif

}  // namespace

std::vector<TakeRowWordsFunction> TakeRowWordsWays() {
  std::vector<TakeRowWordsFunction> ways = {TakeRowWordsBaseline};
#ifdef QUELLIX_AVX2
  if (__builtin_cpu_supports("avx2")) ways.push_back(TakeRowWordsAvx2);
#endif
  return ways;
}

void TakeRowWords(std::uint64_t* toggles, std::uint64_t* runs, std::uint64_t* cover, int from, int to,
                  std::uint64_t* open) {
  static const TakeRowWordsFunction widest = TakeRowWordsWays().back();
  widest(toggles, runs, cover, from, to, open);
}

}  // namespace gdi
