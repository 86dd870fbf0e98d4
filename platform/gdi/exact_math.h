// Exact integer steps for geometry that may span the whole 32-bit range: the
// product of two coordinate differences then needs more than 64 bits, and the
// Windows build (32-bit) has no 128-bit integer type.
#pragma once

#include <cstdint>

namespace gdi {

// floor(n / d) for d > 0.
constexpr std::int64_t FloorDiv(std::int64_t n, std::int64_t d) {
  std::int64_t q = n / d;
  return (n % d != 0 && n < 0) ? q - 1 : q;
}

// floor((a * b + c) / d) for d > 0, exact; saturates when the quotient does
// not fit in 64 bits.
std::int64_t FloorMulAddDiv(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d);

}  // namespace gdi
