// Stores a run of pixels of one colour.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>

namespace gdi {

// Most runs are a few pixels (a line's, or what a polygon sticks out of the
// later ones by): stored inline, without a call. count must be at least 1:
// the shortest runs store at[0], at[count / 2] and at[count - 1].
[[gnu::always_inline]] inline void StoreRun(std::uint8_t* at, std::uint8_t color, std::size_t count) {
  assert(count >= 1);
  if (count > 64) {
    std::memset(at, color, count);
  } else if (count >= 16) {  // two or four stores of 16, overlapping
    std::uint8_t sixteen[16];
    std::memset(sixteen, color, 16);
    std::memcpy(at, sixteen, 16), std::memcpy(at + count - 16, sixteen, 16);
    if (count > 32) std::memcpy(at + 16, sixteen, 16), std::memcpy(at + count - 32, sixteen, 16);
  } else if (count >= 4) {
    const std::uint64_t eight = 0x0101010101010101u * color;
    if (count >= 8) {
      std::memcpy(at, &eight, 8), std::memcpy(at + count - 8, &eight, 8);
    } else {
      std::memcpy(at, &eight, 4), std::memcpy(at + count - 4, &eight, 4);
    }
  } else {
    at[0] = at[count / 2] = at[count - 1] = color;
  }
}

}  // namespace gdi
