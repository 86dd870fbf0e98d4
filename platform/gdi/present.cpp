// Turning an indexed surface into display pixels: one table lookup a pixel.
#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/gdi/device.h"

namespace gdi {
namespace {

// Scales an 8-bit channel to the width of a mask's bits (rounded, so that
// 255 fills them all) and shifts it into place.
std::uint32_t PlaceChannel(std::uint8_t value, std::uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = __builtin_ctz(mask);
  const int width = std::min(__builtin_popcount(mask >> shift), 24);
  const std::uint64_t top = (std::uint64_t{1} << width) - 1;
  return std::uint32_t(((value * top + 127) / 255) << shift) & mask;
}

}  // namespace

void PackSystemPalette(const PixelFormat& format, std::uint32_t table[256]) {
  const Rgb* system = SystemPalette();
  for (int i = 0; i < 256; ++i) {
    table[i] = PlaceChannel(system[i].r, format.redMask) | PlaceChannel(system[i].g, format.greenMask) |
               PlaceChannel(system[i].b, format.blueMask);
  }
}

// Eight indices a load, each taken out of the word by a shift instead of a
// load of its own: the lookups then run at about one pixel per cycle. The
// pragma unrolls the loop also at -O2, as the programs are built.
void PackIndices(const std::uint8_t* in, std::size_t count, const std::uint32_t table[256],
                 std::uint32_t* out) {
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    std::uint64_t eight;
    std::memcpy(&eight, in + i, 8);
    if constexpr (std::endian::native == std::endian::big) eight = __builtin_bswap64(eight);
#pragma GCC unroll 8
    for (int k = 0; k < 8; k += 2) {
      // Two indices a shift: the low byte and the next one come out of a
      // register's low half without shifting (movzx of its low and high byte).
      const auto pair = std::uint32_t(eight >> (8 * k));
      out[i + k] = table[pair & 0xFF];
      out[i + k + 1] = table[(pair >> 8) & 0xFF];
    }
  }
  for (; i < count; ++i) out[i] = table[in[i]];
}

void SurfaceToPacked(Surface& surface, const std::uint32_t table[256], std::uint32_t* out) {
  const std::span<const std::uint8_t> pixels = Pixels(surface);
  PackIndices(pixels.data(), pixels.size(), table, out);
}

// Each pixel is stored as four bytes whose fourth the next pixel overwrites:
// one store a pixel instead of three.
void SurfaceToRgb(Surface& surface, std::vector<Rgb>& out) {
  static_assert(sizeof(Rgb) == 3);
  const std::span<const std::uint8_t> pixels = Pixels(surface);
  const std::size_t count = pixels.size();
  out.resize(count);
  if (count == 0) return;
  const Rgb* system = SystemPalette();
  std::uint8_t table[256][4];
  for (int i = 0; i < 256; ++i) {
    std::memcpy(table[i], &system[i], 3);
    table[i][3] = 0;
  }
  const std::uint8_t* in = pixels.data();
  auto* dst = reinterpret_cast<std::uint8_t*>(out.data());
  for (std::size_t i = 0; i + 1 < count; ++i) std::memcpy(dst + 3 * i, table[in[i]], 4);
  std::memcpy(dst + 3 * (count - 1), table[in[count - 1]], 3);
}

}  // namespace gdi
