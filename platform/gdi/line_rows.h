// A one-pixel line a row at a time, top to bottom: on each row its pixels
// are one run (a single pixel when the line is nearer the vertical), found
// in a few steps whatever its length. Along the major axis the line takes
// pixels 0 .. n-1 from its start (its end pixel is left to the next line);
// on pixel k the minor coordinate is the start's plus
// round(k * minor / major), halves rounding away from the start.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/gdi/exact_math.h"
#include "platform/win32.h"

namespace gdi {

// floor(n / d) of a numerator that changes by the same step each time,
// without a division: n = value * d + rest with 0 <= rest < d.
struct FloorSteps {
  std::int64_t value = 0, rest = 0, d = 1;
  std::int64_t stepValue = 0, stepRest = 0;  // step = stepValue * d + stepRest

  // n = a * b + c to begin with; the products may need more than 64 bits.
  void Start(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t divisor, std::int64_t step) {
    d = divisor;
    value = FloorMulAddDiv(a, b, c, d);
    // The remainder is small, so wrapping arithmetic gives it exactly.
    rest = std::int64_t(std::uint64_t(a) * std::uint64_t(b) + std::uint64_t(c) -
                        std::uint64_t(value) * std::uint64_t(d));
    stepValue = FloorDiv(step, d);
    stepRest = step - stepValue * d;
  }
  // For most slopes the carry comes at random: no branch for it.
  void Step() {
    rest += stepRest;
    const std::int64_t carry = -std::int64_t(rest >= d);  // 0 or -1
    rest -= d & carry;
    value += stepValue - carry;
  }
};

struct LinePoint {
  std::int64_t x, y;
};

class LineRows {
 public:
  // The line from `from` to `to`; then Seek puts it on row y (which it
  // need not reach).
  void Start(LinePoint from, LinePoint to);
  void Seek(std::int64_t y);
  // The rows it has pixels on: [top, bottom); none for a line of no length.
  std::int64_t top = 0, bottom = 0;
  // Its pixels on the current row within columns [left, right): a run
  // that may be empty (first >= end).
  void Run(std::int64_t left, std::int64_t right, std::int64_t& first, std::int64_t& end) const {
    std::int64_t lo, hi;  // the run's pixels [lo, hi) counted along the line
    if (xMajor_) {
      const std::int64_t boundary = -steps_.value;
      lo = std::max<std::int64_t>(down_ ? previous_ : boundary, 0);
      hi = std::min(down_ ? boundary : previous_, length_);
    } else {
      lo = steps_.value, hi = lo + 1;
    }
    const bool on = row_ >= top && row_ < bottom;
    first = std::max(rightward_ ? startX_ + lo : startX_ - hi + 1, left);
    end = std::min(rightward_ ? startX_ + hi : startX_ - lo + 1, right);
    if (!on) end = first;
  }
  void Next() {
    previous_ = -steps_.value;
    steps_.Step();
    ++row_;
  }

 private:
  // Nearer the vertical: the pixel on the row k steps from the start is
  // floor((2k * minor + major) / (2 * major)) columns from it. Nearer the
  // horizontal: the pixels of the row m rows from the start are the steps
  // [K(m), K(m + 1)), K(m) = ceil((2m - 1) * major / (2 * minor)), kept as
  // -floor(((1 - 2m) * major) / (2 * minor)); the row before's is previous_.
  FloorSteps steps_;
  std::int64_t previous_ = 0;
  LinePoint from_{};
  std::int64_t startX_ = 0, length_ = 0;  // length_: pixels along the line
  std::int64_t major_ = 0, minor_ = 0;    // the lengths along the axes
  std::int64_t row_ = 0;
  bool xMajor_ = false, rightward_ = true, down_ = true;
};

}  // namespace gdi
