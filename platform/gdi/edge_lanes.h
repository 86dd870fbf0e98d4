// The edges that cross the current row of a polygon, a field an array, so
// that a vector register steps several of them at once: the rows of a
// self-intersecting polygon are crossed by some thirty edges. Edges come in
// and go at their ends, as in ScanEdges' list of Edge records. The lanes are
// as narrow as the polygon's numbers allow (16 bits for one on a screen,
// else 32, else the 64 bits of Edge itself), so that all give Edge's own
// steps.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/gdi/edge_table.h"

namespace gdi {

constexpr int kLaneBytes = 32;  // the widest vector the row's kernel uses (lane_rows.h)

template <class T>
class EdgeLanes {
 public:
  static constexpr int kLanes = kLaneBytes / int(sizeof(T));

  // Whether every number of the edges, over all their rows, fits T with room
  // for a sum of two, and the columns up to `past` (row_words.h); 64-bit
  // lanes take any edge, as Edge does.
  static bool Fit(std::span<const Edge> e, std::int64_t past) {
    if constexpr (sizeof(T) == sizeof(std::int64_t)) return true;
    constexpr std::int64_t kMost = std::int64_t{1} << (8 * sizeof(T) - 2);
    const auto within = [](std::int64_t v) { return v > -kMost && v < kMost; };
    if (!within(past)) return false;
    for (const Edge& edge : e) {
      const std::int64_t rows = edge.endRow - edge.firstRow;
      if (rows >= kMost || !within(edge.d) || !within(edge.stepX) || !within(edge.x) ||
          !within(edge.line.previous) || !within(edge.line.low) || !within(edge.line.high) ||
          !within(edge.x + rows * edge.stepX) || !within(edge.x + rows * (edge.stepX + 1)))
        return false;
    }
    return true;
  }

  // Room for a polygon's edges, all active at once: taken before its scan,
  // so that it grows only for a polygon of more edges than any before, not
  // when more of them come to cross a row than before.
  void Reserve(std::size_t count) {
    if (x_.size() >= Padded(count)) return;
    const std::size_t slots = Padded(std::max(count, kFirstSlots));
    for (std::vector<T>* v : {&x_, &r_, &d_, &stepX_, &stepR_, &below_, &above_, &previous_, &low_, &high_,
                              &steep_, &column_, &first_, &last_})
      v->resize(slots);
    edgeOf_.resize(slots), endRow_.resize(slots);
    x = x_.data(), r = r_.data(), d = d_.data(), stepX = stepX_.data(), stepR = stepR_.data();
    below = below_.data(), above = above_.data(), low = low_.data(), high = high_.data(),
    steep = steep_.data();
    previous = previous_.data(), column = column_.data(), first = first_.data(), last = last_.data();
  }

  // The active list's part in ScanEdges.
  void Clear() { count_ = 0; }
  void Add(const Edge& e, std::size_t index) { Put(std::size_t(count_++), e, index); }
  void RemoveEnded(win::LONG y) {
    for (int slot = 0; slot < count_;) {
      if (endRow_[std::size_t(slot)] > y) {
        ++slot;
        continue;
      }
      Move(std::size_t(--count_), std::size_t(slot));
    }
  }
  bool Empty() const { return count_ == 0; }
  win::LONG EarliestEnd(win::LONG until) const {
    for (int slot = 0; slot < count_; ++slot) until = std::min(until, endRow_[std::size_t(slot)]);
    return until;
  }

  int Count() const { return count_; }
  // Edge `slot` as an Edge record, stepped as far as the lanes are, and back.
  Edge Take(int slot, std::span<const Edge> edges) const {
    const auto s = std::size_t(slot);
    Edge e = edges[std::size_t(edgeOf_[s])];
    e.x = x_[s], e.r = r_[s], e.line.previous = previous_[s];
    return e;
  }
  void Give(int slot, const Edge& e) {
    const auto s = std::size_t(slot);
    x_[s] = T(e.x), r_[s] = T(e.r), previous_[s] = T(e.line.previous);
  }
  // The slots past the last edge up to a whole vector become copies of the
  // first edge, so that the kernel may take them as they come.
  void FillVector() {
    for (std::size_t slot = std::size_t(count_); slot < Padded(std::size_t(count_)); ++slot) Move(0, slot);
  }

  // The fields, by slot (lane_rows.h).
  T *x = nullptr, *r = nullptr, *previous = nullptr;
  const T *d = nullptr, *stepX = nullptr, *stepR = nullptr, *below = nullptr, *above = nullptr,
          *low = nullptr, *high = nullptr, *steep = nullptr;
  // What the row's kernel leaves for each edge: its crossing's column and
  // its line's pixels [first, last] (none: both in the spare word).
  T *column = nullptr, *first = nullptr, *last = nullptr;

 private:
  static std::size_t Padded(std::size_t n) { return (n + kLanes - 1) / kLanes * kLanes; }
  // Never below room for the active edges of the saver's largest polygon
  // (100 vertices).
  static constexpr std::size_t kFirstSlots = 128;
  // The line's `below` and `above` cut to [-1, d]: the remainder lies in
  // [0, d), so its comparisons with them come out the same.
  void Put(std::size_t s, const Edge& e, std::size_t index) {
    const auto cut = [&e](std::int64_t v) { return T(std::clamp<std::int64_t>(v, -1, e.d)); };
    x_[s] = T(e.x), r_[s] = T(e.r), d_[s] = T(e.d), stepX_[s] = T(e.stepX), stepR_[s] = T(e.stepR);
    below_[s] = cut(e.line.below), above_[s] = cut(e.line.above), previous_[s] = T(e.line.previous);
    low_[s] = T(e.line.low), high_[s] = T(e.line.high), steep_[s] = e.line.steep ? T(-1) : T(0);
    edgeOf_[s] = int(index), endRow_[s] = e.endRow;
  }
  void Move(std::size_t from, std::size_t to) {
    for (std::vector<T>* v :
         {&x_, &r_, &d_, &stepX_, &stepR_, &below_, &above_, &previous_, &low_, &high_, &steep_})
      (*v)[to] = (*v)[from];
    edgeOf_[to] = edgeOf_[from], endRow_[to] = endRow_[from];
  }

  std::vector<T> x_, r_, d_, stepX_, stepR_, below_, above_, previous_, low_, high_, steep_;
  std::vector<T> column_, first_, last_;
  std::vector<int> edgeOf_;  // the edge's index in the polygon's table
  std::vector<win::LONG> endRow_;
  int count_ = 0;
};

// Where the edges of a polygon's many-edged rows are kept, by the width of
// their numbers.
struct ManyEdges {
  EdgeLanes<std::int16_t> narrow;
  EdgeLanes<std::int32_t> middle;
  EdgeLanes<std::int64_t> wide;
};

}  // namespace gdi
