#include "platform/gdi/lane_rows.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/gdi/vector_ways.h"

// The helpers below are inlined into each way, so no vector crosses a call
// whatever registers the baseline has.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace gdi {
namespace {

template <class T>
struct Vectors {
  typedef T Lanes __attribute__((vector_size(kLaneBytes)));
};
template <class V, class T>
[[gnu::always_inline]] inline V Load(const T* at) {
  V v;
  std::memcpy(&v, at, sizeof v);
  return v;
}
template <class T, class V>
[[gnu::always_inline]] inline void Store(T* at, V v) {
  std::memcpy(at, &v, sizeof v);
}
template <class V>
[[gnu::always_inline]] inline V Min(V a, V b) {
  return a < b ? a : b;
}
template <class V>
[[gnu::always_inline]] inline V Max(V a, V b) {
  return a < b ? b : a;
}
// mask's lanes are all ones or zero.
template <class V>
[[gnu::always_inline]] inline V Select(V mask, V a, V b) {
  return (mask & a) | (~mask & b);
}

// Each lane swapped with the one kApart from it.
template <int kApart, class V, std::size_t... kLane>
[[gnu::always_inline]] inline V Swapped(V v, std::index_sequence<kLane...>) {
  return __builtin_shufflevector(v, v, (int(kLane) ^ kApart)...);
}
// The lanes' least (kMost: most) in every lane, halving the vector's span.
template <bool kMost, int kApart = kLaneBytes / 2, class V>
[[gnu::always_inline]] inline V Extreme(V v) {
  constexpr int kLanes = int(sizeof v / sizeof v[0]);
  if constexpr (kApart * int(sizeof v[0]) >= kLaneBytes) {
    return Extreme<kMost, kApart / 2>(v);
  } else {
    const V other = Swapped<kApart>(v, std::make_index_sequence<kLanes>{});
    v = kMost ? Max(v, other) : Min(v, other);
    if constexpr (kApart == 1)
      return v;
    else
      return Extreme<kMost, kApart / 2>(v);
  }
}

// The marks put into the row's words, an edge at a time: its crossing's
// toggle, and its line's pixels [first, last] as bits of their first and
// last word, the words between them filled (there are none but for long
// level lines).
template <bool kLines, class T>
[[gnu::always_inline]] inline void Scatter(const EdgeLanes<T>& e, const RowWords& words, bool longRuns) {
  constexpr std::uint64_t kAll = ~std::uint64_t{0};
  std::uint64_t *toggles = words.toggles, *runs = words.runs;
  const T *column = e.column, *first = e.first, *last = e.last;
  const int count = e.Count();
  for (int i = 0; i < count; ++i) {
    // Shifts by the column: the processor takes the count's low six bits.
    const std::int64_t c = column[i];
    toggles[c >> 6] ^= std::uint64_t{1} << (c & 63);
    if constexpr (kLines) {
      const std::int64_t f = first[i], l = last[i], fw = f >> 6, lw = l >> 6;
      const std::uint64_t head = kAll << (f & 63), tail = kAll >> (63 - (l & 63));
      // A line's run mostly lies in one word, as a steep one's single pixel
      // does: the branch predicts well, and spares a store.
      if (fw == lw) {
        runs[fw] |= head & tail;
      } else {
        runs[fw] |= head, runs[lw] |= tail;
      }
    }
  }
  if (!kLines || !longRuns) return;
  for (int i = 0; i < count; ++i) {
    const std::int64_t fw = first[i] >> 6, lw = last[i] >> 6;
    if (lw - fw > 1) std::fill(runs + fw + 1, runs + lw, kAll);
  }
}

template <class T, bool kLines>
[[gnu::always_inline]] inline RowReach StepRow(EdgeLanes<T>& e, const RowWords& words) {
  using Lanes = typename Vectors<T>::Lanes;
  constexpr int kLanes = EdgeLanes<T>::kLanes;
  const Lanes left = Lanes{} + T(words.left), right = Lanes{} + T(words.right),
              past = Lanes{} + T(words.past);
  Lanes lo = Lanes{} + std::numeric_limits<T>::max(), hi = Lanes{} + std::numeric_limits<T>::min();
  Lanes longRuns{};
  const int count = e.Count();
  for (int slot = 0; slot < count; slot += kLanes) {
    const Lanes x = Load<Lanes>(e.x + slot), r = Load<Lanes>(e.r + slot);
    const Lanes column = Min(Max(x, left), right);
    Store(e.column + slot, column);
    lo = Min(lo, column), hi = Max(hi, column);
    if constexpr (kLines) {
      // Comparisons give -1 for true.
      const Lanes w = x - (r <= Load<Lanes>(e.below + slot)) + (r > Load<Lanes>(e.above + slot));
      const Lanes previous = Load<Lanes>(e.previous + slot), steep = Load<Lanes>(e.steep + slot);
      const Lanes a = Max(Select(steep, w, Min(w, previous)), Load<Lanes>(e.low + slot));
      const Lanes b = Min(Select(steep, w + 1, Max(w, previous)), Load<Lanes>(e.high + slot)) - 1;
      const Lanes none = a > b;
      Store(e.first + slot, Select(none, past, a));
      Store(e.last + slot, Select(none, past, b));
      Store(e.previous + slot, w);
      lo = Min(lo, Select(none, column, a)), hi = Max(hi, Select(none, column, b));
      longRuns = Max(longRuns, (b >> 6) - (a >> 6));
    }
    const Lanes stepped = r - Load<Lanes>(e.stepR + slot), borrow = stepped < Lanes{};
    Store(e.r + slot, stepped + (Load<Lanes>(e.d + slot) & borrow));
    Store(e.x + slot, x + Load<Lanes>(e.stepX + slot) - borrow);
  }
  return {Extreme<false>(lo)[0], Extreme<true>(hi)[0], Extreme<true>(longRuns)[0] > 1};
}

// Each kernel in the baseline's registers and in AVX2's.
template <class T, bool kLines>
RowReach StepLaneRowBaseline(EdgeLanes<T>& e, const RowWords& words) {
  return StepRow<T, kLines>(e, words);
}
template <class T, bool kLines>
void MarkLaneRowBaseline(const EdgeLanes<T>& e, const RowWords& words, bool longRuns) {
  Scatter<kLines>(e, words, longRuns);
}

#if defined(__x86_64__) || defined(__i386__)
template <class T, bool kLines>
[[gnu::target("avx2,bmi2")]] RowReach StepLaneRowAvx2(EdgeLanes<T>& e, const RowWords& words) {
  return StepRow<T, kLines>(e, words);
}
template <class T, bool kLines>
[[gnu::target("avx2,bmi2")]] void MarkLaneRowAvx2(const EdgeLanes<T>& e, const RowWords& words,
                                                  bool longRuns) {
  Scatter<kLines>(e, words, longRuns);
}
#endif

}  // namespace

template <class T, bool kLines>
RowReach StepLaneRow(EdgeLanes<T>& lanes, const RowWords& words) {
#if defined(__x86_64__) || defined(__i386__)
  if (ChosenVectorWay() == VectorWay::avx2) return StepLaneRowAvx2<T, kLines>(lanes, words);
#endif
  return StepLaneRowBaseline<T, kLines>(lanes, words);
}

template <class T, bool kLines>
void MarkLaneRow(const EdgeLanes<T>& lanes, const RowWords& words, bool longRuns) {
#if defined(__x86_64__) || defined(__i386__)
  if (ChosenVectorWay() == VectorWay::avx2) return MarkLaneRowAvx2<T, kLines>(lanes, words, longRuns);
#endif
  MarkLaneRowBaseline<T, kLines>(lanes, words, longRuns);
}

#define QUELLIX_LANE_ROW(T, kLines)                                         \
  template RowReach StepLaneRow<T, kLines>(EdgeLanes<T>&, const RowWords&); \
  template void MarkLaneRow<T, kLines>(const EdgeLanes<T>&, const RowWords&, bool);
QUELLIX_LANE_ROW(std::int16_t, false)
QUELLIX_LANE_ROW(std::int16_t, true)
QUELLIX_LANE_ROW(std::int32_t, false)
QUELLIX_LANE_ROW(std::int32_t, true)
QUELLIX_LANE_ROW(std::int64_t, false)
QUELLIX_LANE_ROW(std::int64_t, true)
#undef QUELLIX_LANE_ROW

}  // namespace gdi
