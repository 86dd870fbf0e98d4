/*
 * Computes floor((a * b + c) / d) exactly, even when the product or the sum does not fit 64 bits.
 * If neither overflows, FloorDiv does the work; otherwise the magnitudes are multiplied into a
 * Wide, the sign is put back, c is added and the magnitude is divided. d must be positive, and a
 * quotient too large for the result is clamped to kMax or -kMax.
 */
#include "platform/gdi/exact_math.h"

#include <limits>

namespace gdi {
namespace {

// A 128-bit two's-complement value, only as wide as this file needs.
struct Wide {
  std::uint64_t hi;
  std::uint64_t lo;
};

Wide MultiplyMagnitudes(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t aLo = a & 0xFFFFFFFFu, aHi = a >> 32;
  const std::uint64_t bLo = b & 0xFFFFFFFFu, bHi = b >> 32;
  const std::uint64_t ll = aLo * bLo, lh = aLo * bHi, hl = aHi * bLo, hh = aHi * bHi;
  // Three values below 2^32 are summed, so this cannot overflow; its upper half is the carry into
  // hi.
  const std::uint64_t middle = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
  return {hh + (lh >> 32) + (hl >> 32) + (middle >> 32), (middle << 32) | (ll & 0xFFFFFFFFu)};
}

Wide Negate(Wide v) {
  const std::uint64_t lo = ~v.lo + 1;
  return {~v.hi + (lo == 0 ? 1 : 0), lo};
}

Wide Add(Wide v, std::int64_t c) {
  const std::uint64_t lo = v.lo + static_cast<std::uint64_t>(c);
  const std::uint64_t carry = lo < v.lo ? 1 : 0;
  const std::uint64_t extension = c < 0 ? ~std::uint64_t{0} : 0;
  return {v.hi + extension + carry, lo};
}

bool IsNegative(Wide v) { return (v.hi >> 63) != 0; }

std::uint64_t Magnitude(std::int64_t v) {
  // Negating as unsigned also works for the lowest int64, whose magnitude 2^63 has no signed form.
  return v < 0 ? ~static_cast<std::uint64_t>(v) + 1 : static_cast<std::uint64_t>(v);
}

// Unsigned floor division by d (0 < d < 2^63), shift and subtract.
Wide DivideMagnitude(Wide n, std::uint64_t d) {
  if (n.hi == 0) return {0, n.lo / d};
  Wide q{0, 0};
  std::uint64_t r = 0;
  for (int bit = 127; bit >= 0; --bit) {
    const std::uint64_t next = bit >= 64 ? (n.hi >> (bit - 64)) & 1 : (n.lo >> bit) & 1;
    // r is below d, hence below 2^63, so the shift loses no bit.
    r = (r << 1) | next;
    if (r >= d) {
      r -= d;
      if (bit >= 64)
        q.hi |= std::uint64_t{1} << (bit - 64);
      else
        q.lo |= std::uint64_t{1} << bit;
    }
  }
  return q;
}

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

}  // namespace

std::int64_t FloorMulAddDiv(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d) {
  std::int64_t product = 0, sum = 0;
  if (!__builtin_mul_overflow(a, b, &product) && !__builtin_add_overflow(product, c, &sum)) {
    return FloorDiv(sum, d);
  }
  Wide n = MultiplyMagnitudes(Magnitude(a), Magnitude(b));
  if ((a < 0) != (b < 0)) n = Negate(n);
  n = Add(n, c);
  const std::uint64_t divisor = static_cast<std::uint64_t>(d);
  if (!IsNegative(n)) {
    const Wide q = DivideMagnitude(n, divisor);
    return (q.hi != 0 || q.lo > std::uint64_t(kMax)) ? kMax : std::int64_t(q.lo);
  }
  // floor(-m / d) = -ceil(m / d) = -floor((m + d - 1) / d)
  const Wide q = DivideMagnitude(Add(Negate(n), std::int64_t(divisor - 1)), divisor);
  // For n = -7 and d = 2, q is (7 + 1) / 2 = 4 and the result -4, rounded down rather than toward
  // zero.
  return (q.hi != 0 || q.lo > std::uint64_t(kMax)) ? -kMax : -std::int64_t(q.lo);
}

}  // namespace gdi
