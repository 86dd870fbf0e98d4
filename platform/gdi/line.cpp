// One-pixel lines by Bresenham's walk. Along the major axis the line takes
// pixels 0 .. n-1 (its end pixel is left to the next line); on pixel k the
// minor coordinate is the start's plus round(k * minor / major), halves
// rounding away from the start.
#include <algorithm>

#include "platform/gdi/exact_math.h"
#include "platform/gdi/raster.h"

namespace gdi {
namespace {

struct Axis {
  std::int64_t start;   // coordinate of the start pixel
  std::int64_t length;  // |delta|
  int sign;             // direction of travel, +1 or -1
  std::int64_t lo, hi;  // visible range [lo, hi)
};

Axis MakeAxis(std::int64_t from, std::int64_t to, win::LONG lo, win::LONG hi) {
  return {from, to >= from ? to - from : from - to, to >= from ? 1 : -1, lo, hi};
}

// The steps k for which start + sign * k lies inside [lo, hi), cut to [0, n).
void VisibleSteps(const Axis& a, std::int64_t n, std::int64_t& first, std::int64_t& end) {
  first = a.sign > 0 ? a.lo - a.start : a.start - a.hi + 1;
  end = a.sign > 0 ? a.hi - a.start : a.start - a.lo + 1;
  first = std::max<std::int64_t>(first, 0);
  end = std::min(end, n);
}

}  // namespace

template <class Writer>
void DrawLine(const win::RECT& area, win::POINT from, win::POINT to, win::POINT origin, Writer& writer) {
  const Axis ax =
      MakeAxis(std::int64_t(from.x) + origin.x, std::int64_t(to.x) + origin.x, area.left, area.right);
  const Axis ay =
      MakeAxis(std::int64_t(from.y) + origin.y, std::int64_t(to.y) + origin.y, area.top, area.bottom);
  const bool xMajor = ax.length >= ay.length;
  const Axis& major = xMajor ? ax : ay;
  const Axis& minor = xMajor ? ay : ax;
  std::int64_t k = 0, end = 0;
  VisibleSteps(major, major.length, k, end);
  if (k >= end) return;
  // minor offset m = floor((2k * minor + major) / (2 * major)); e is the remainder.
  const std::int64_t twoMajor = 2 * major.length, twoMinor = 2 * minor.length;
  std::int64_t m = FloorMulAddDiv(2 * k, minor.length, major.length, twoMajor);
  std::int64_t e = std::int64_t(std::uint64_t(2 * k) * std::uint64_t(minor.length) +
                                std::uint64_t(major.length) - std::uint64_t(m) * std::uint64_t(twoMajor));
  // Walk with the index into the pixels and without a branch on the error
  // term, whose carries come at random for most slopes. The index wraps
  // while the minor coordinate is still outside; it is right once inside.
  std::int64_t b = minor.start + minor.sign * m;
  std::int64_t a = major.start + major.sign * k;
  const std::uint64_t width = std::uint64_t(writer.width);
  std::uint64_t index = xMajor ? std::uint64_t(b) * width + std::uint64_t(a) : std::uint64_t(a) * width + std::uint64_t(b);
  const std::uint64_t majorStride = xMajor ? std::uint64_t(major.sign) : std::uint64_t(major.sign) * width;
  const std::uint64_t minorStride = xMajor ? std::uint64_t(minor.sign) * width : std::uint64_t(minor.sign);
  const std::uint64_t diagonalStride = majorStride + minorStride;
  for (; k < end; ++k, a += major.sign) {
    if (b >= minor.lo && b < minor.hi) {
      writer.Pixel(int(xMajor ? a : b), int(xMajor ? b : a), std::size_t(index));
    } else if ((minor.sign > 0) == (b >= minor.hi)) {
      break;  // past the visible range for good
    }
    // For most slopes the carry comes at random: told so, the compiler
    // chooses with conditional moves instead of a branch it would mispredict.
    const bool carry = __builtin_expect_with_probability(e >= twoMajor - twoMinor, true, 0.5);
    e += carry ? twoMinor - twoMajor : twoMinor;
    b += carry ? minor.sign : 0;
    index += carry ? diagonalStride : majorStride;
  }
}

template void DrawLine(const win::RECT&, win::POINT, win::POINT, win::POINT, DirectWriter&);
template void DrawLine(const win::RECT&, win::POINT, win::POINT, win::POINT, CoverWriter&);

}  // namespace gdi
