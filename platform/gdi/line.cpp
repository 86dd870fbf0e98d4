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

// The walk's state on step k: the minor offset's remainder e, the minor
// coordinate b and the major coordinate a.
struct Walk {
  std::int64_t k, end;
  std::int64_t e, twoMajor, twoMinor;
  std::int64_t a, b;
  int majorSign, minorSign;
  std::int64_t minorLo, minorHi;

  // For most slopes the carry comes at random: told so, the compiler
  // chooses with conditional moves instead of a branch it would mispredict.
  bool Carries() const { return __builtin_expect_with_probability(e >= twoMajor - twoMinor, true, 0.5); }
  void Step(bool carry) {
    e += carry ? twoMinor - twoMajor : twoMinor;
    b += carry ? minorSign : 0;
    a += majorSign;
  }
  bool MinorVisible() const { return b >= minorLo && b < minorHi; }
  bool PastTheEnd() const { return (minorSign > 0) == (b >= minorHi); }  // outside for good
};

// A line nearer the horizontal: its pixels in a row are one run, handed over
// whole and found without visiting them. From a pixel with remainder e the
// row holds ceil((2 major - e) / (2 minor)) pixels; after the first row,
// with 2 major = q * 2 minor + rest, each row holds q pixels, or q + 1 when
// the remainder it starts with is below rest.
template <class Writer>
void WalkRows(Walk w, Writer& writer) {
  const std::int64_t twoMinor = std::max<std::int64_t>(w.twoMinor, 1);  // a level line is one row
  const std::int64_t q = w.twoMajor / twoMinor, rest = w.twoMajor % twoMinor;
  std::int64_t count = w.twoMinor == 0 ? w.end - w.k : (w.twoMajor - w.e + twoMinor - 1) / twoMinor;
  for (;;) {
    if (w.MinorVisible()) {
      const std::int64_t last = w.a + w.majorSign * (std::min(count, w.end - w.k) - 1);
      writer.Span(int(w.b), int(std::min(w.a, last)), int(std::max(w.a, last) + 1));
    } else if (w.PastTheEnd()) {
      return;
    }
    w.k += count;
    if (w.k >= w.end) return;
    w.a += w.majorSign * count;
    w.b += w.minorSign;
    w.e += count * w.twoMinor - w.twoMajor;
    count = q + (w.e < rest);
  }
}

// A line nearer the vertical: a pixel a row, walked with its index into the
// pixels. The index wraps while the column is still outside; it is right
// once inside.
template <class Writer>
void WalkColumns(Walk w, Writer& writer) {
  const std::uint64_t width = std::uint64_t(writer.width);
  std::uint64_t index = std::uint64_t(w.a) * width + std::uint64_t(w.b);
  const std::uint64_t majorStride = std::uint64_t(w.majorSign) * width;
  const std::uint64_t diagonalStride = majorStride + std::uint64_t(w.minorSign);
  for (; w.k < w.end; ++w.k) {
    if (w.MinorVisible()) {
      writer.Pixel(int(w.b), int(w.a), std::size_t(index));
    } else if (w.PastTheEnd()) {
      return;
    }
    const bool carry = w.Carries();
    index += carry ? diagonalStride : majorStride;
    w.Step(carry);
  }
}

template <class Writer>
void DrawLine(const win::RECT& area, win::POINT from, win::POINT to, win::POINT origin, Writer& writer) {
  const Axis ax =
      MakeAxis(std::int64_t(from.x) + origin.x, std::int64_t(to.x) + origin.x, area.left, area.right);
  const Axis ay =
      MakeAxis(std::int64_t(from.y) + origin.y, std::int64_t(to.y) + origin.y, area.top, area.bottom);
  const bool xMajor = ax.length >= ay.length;
  const Axis& major = xMajor ? ax : ay;
  const Axis& minor = xMajor ? ay : ax;
  Walk w{};
  VisibleSteps(major, major.length, w.k, w.end);
  if (w.k >= w.end) return;
  // minor offset m = floor((2k * minor + major) / (2 * major)); e is the remainder.
  w.twoMajor = 2 * major.length, w.twoMinor = 2 * minor.length;
  const std::int64_t m = FloorMulAddDiv(2 * w.k, minor.length, major.length, w.twoMajor);
  w.e = std::int64_t(std::uint64_t(2 * w.k) * std::uint64_t(minor.length) + std::uint64_t(major.length) -
                     std::uint64_t(m) * std::uint64_t(w.twoMajor));
  w.b = minor.start + minor.sign * m;
  w.a = major.start + major.sign * w.k;
  w.majorSign = major.sign, w.minorSign = minor.sign;
  w.minorLo = minor.lo, w.minorHi = minor.hi;
  if (xMajor) {
    WalkRows(w, writer);
  } else {
    WalkColumns(w, writer);
  }
}

template void DrawLine(const win::RECT&, win::POINT, win::POINT, win::POINT, DirectWriter&);
template void DrawLine(const win::RECT&, win::POINT, win::POINT, win::POINT, GatherWriter&);

}  // namespace gdi
