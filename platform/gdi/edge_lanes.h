// The edges that cross a run of rows together, a field an array, so that a
// vector register steps several of them at once: the rows of a
// self-intersecting polygon are crossed by some thirty edges, which share a
// run of rows between two of their ends. The lanes are as narrow as the
// run's numbers allow (16 bits for a polygon on a screen, else 32, else the
// 64 bits of Edge itself), so that all give Edge's own steps.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "platform/gdi/edge_table.h"

namespace gdi {

constexpr int kVectorBytes = 16;  // SSE2, the baseline of x86-64

template <class T>
class EdgeLanes {
 public:
  static constexpr int kLanes = kVectorBytes / int(sizeof(T));
  typedef T Lanes __attribute__((vector_size(kVectorBytes)));

  // Whether the edges' numbers over the next `rows` rows fit T with room
  // for a sum of two; 64-bit lanes take any edge, as Edge does.
  static bool Fit(std::span<const Edge> e, std::int64_t rows) {
    if constexpr (sizeof(T) == sizeof(std::int64_t)) return true;
    constexpr std::int64_t kMost = std::int64_t{1} << (8 * sizeof(T) - 2);
    const auto within = [](std::int64_t v) { return v > -kMost && v < kMost; };
    if (rows >= kMost) return false;
    for (const Edge& edge : e) {
      if (!within(edge.d) || !within(edge.stepX) || !within(edge.x) || !within(edge.line.previous) ||
          !within(edge.line.low) || !within(edge.line.high) || !within(edge.x + rows * edge.stepX) ||
          !within(edge.x + rows * (edge.stepX + 1)))
        return false;
    }
    return true;
  }

  // Takes the edges as they stand, with kLines the steep lines' first
  // (their pixels are single ones); allocates only for more edges than before.
  template <bool kLines>
  void Load(std::span<const Edge> e) {
    const auto steep = std::size_t(kLines ? std::count_if(e.begin(), e.end(), IsSteep) : 0);
    steepCount_ = int(steep);
    steepSlots_ = int(Padded(steep));
    slots_ = steepSlots_ + int(Padded(e.size() - steep));
    Reserve(std::size_t(slots_));
    std::size_t steepAt = 0, levelAt = std::size_t(steepSlots_);
    for (std::size_t i = 0; i < e.size(); ++i) Put(kLines && IsSteep(e[i]) ? steepAt++ : levelAt++, e[i], i);
    while (steepAt < std::size_t(steepSlots_)) PutNone(steepAt++);
    while (levelAt < std::size_t(slots_)) PutNone(levelAt++);
    levelEnd_ = int(e.size() - steep) + steepSlots_;
  }
  // Gives the edges back their state, stepped as far as the lanes were.
  void Store(std::span<Edge> e) const {
    for (int slot = 0; slot < slots_; ++slot) {
      if (edgeOf_[std::size_t(slot)] < 0) continue;
      Edge& edge = e[std::size_t(edgeOf_[std::size_t(slot)])];
      edge.x = x_[std::size_t(slot)], edge.r = r_[std::size_t(slot)];
      edge.line.previous = previous_[std::size_t(slot)];
    }
  }

  // The current row's crossings, each cut to [left, right]; with kLines
  // each line's pixels [first, end) (Edge::LineRun), an empty run put at
  // [past, past + 1), where nothing is read. Then steps every edge a row.
  template <bool kLines>
  [[gnu::always_inline]] void Row(T left, T right, T past) {
    for (int slot = 0; slot < slots_; slot += kLanes) {
      const Lanes x = Get(x_, slot), r = Get(r_, slot);
      Set(column_, slot, Min(Max(x, Broadcast(left)), Broadcast(right)));
      if constexpr (kLines) {
        // Comparisons give -1 for true.
        const Lanes w = x - (r <= Get(below_, slot)) + (r > Get(above_, slot));
        const Lanes previous = Get(previous_, slot);
        const Lanes lo = Max(slot < steepSlots_ ? w : Min(w, previous), Get(low_, slot));
        const Lanes hi = Min(slot < steepSlots_ ? w + 1 : Max(w, previous), Get(high_, slot));
        const Lanes none = lo >= hi;
        Set(first_, slot, none ? Broadcast(past) : lo);
        Set(end_, slot, none ? Broadcast(T(past + 1)) : hi);
        Set(previous_, slot, w);
      }
      const Lanes stepped = r - Get(stepR_, slot);
      const Lanes borrow = stepped < Lanes{};
      Set(r_, slot, stepped + (Get(d_, slot) & borrow));
      Set(x_, slot, x + Get(stepX_, slot) - borrow);
    }
  }

  // The row's crossings and lines, by slot: the steep lines' in [0,
  // SteepCount()), each a single pixel [first, first + 1); the others' in
  // [SteepSlots(), LevelEnd()).
  const T* Column() const { return column_.data(); }
  const T* First() const { return first_.data(); }
  const T* End() const { return end_.data(); }
  int SteepCount() const { return steepCount_; }
  int SteepSlots() const { return steepSlots_; }
  int LevelEnd() const { return levelEnd_; }

 private:
  static bool IsSteep(const Edge& e) { return e.line.steep; }
  static std::size_t Padded(std::size_t n) { return (n + kLanes - 1) / kLanes * kLanes; }
  static Lanes Broadcast(T v) { return Lanes{} + v; }
  static Lanes Min(Lanes a, Lanes b) { return a < b ? a : b; }
  static Lanes Max(Lanes a, Lanes b) { return a < b ? b : a; }
  static Lanes Get(const std::vector<T>& from, int slot) {
    Lanes lanes;
    std::memcpy(&lanes, from.data() + slot, sizeof lanes);
    return lanes;
  }
  static void Set(std::vector<T>& to, int slot, Lanes lanes) { std::memcpy(to.data() + slot, &lanes, sizeof lanes); }

  void Reserve(std::size_t slots) {
    if (x_.size() >= slots) return;
    for (std::vector<T>* v : {&x_, &r_, &d_, &stepX_, &stepR_, &below_, &above_, &previous_, &low_, &high_,
                              &column_, &first_, &end_})
      v->resize(slots);
    edgeOf_.resize(slots);
  }
  // The line's `below` and `above` cut to [-1, d]: the remainder lies in
  // [0, d), so its comparisons with them come out the same.
  void Put(std::size_t slot, const Edge& e, std::size_t index) {
    const auto cut = [&e](std::int64_t v) { return T(std::clamp<std::int64_t>(v, -1, e.d)); };
    x_[slot] = T(e.x), r_[slot] = T(e.r), d_[slot] = T(e.d), stepX_[slot] = T(e.stepX), stepR_[slot] = T(e.stepR);
    below_[slot] = cut(e.line.below), above_[slot] = cut(e.line.above), previous_[slot] = T(e.line.previous);
    low_[slot] = T(e.line.low), high_[slot] = T(e.line.high);
    edgeOf_[slot] = int(index);
  }
  // A slot without an edge: stepped like one, never read.
  void PutNone(std::size_t slot) {
    x_[slot] = r_[slot] = d_[slot] = stepX_[slot] = stepR_[slot] = T(0);
    below_[slot] = above_[slot] = previous_[slot] = low_[slot] = high_[slot] = T(0);
    edgeOf_[slot] = -1;
  }

  std::vector<T> x_, r_, d_, stepX_, stepR_, below_, above_, previous_, low_, high_;
  std::vector<T> column_, first_, end_;  // the current row's
  std::vector<int> edgeOf_;              // the edge in each slot, or -1
  int steepCount_ = 0, steepSlots_ = 0, levelEnd_ = 0, slots_ = 0;
};

}  // namespace gdi
