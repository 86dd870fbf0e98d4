#include "platform/emu/x11/pixel_format.h"

#include <bit>
#include <cstring>

namespace emu::x11 {
namespace {

template <int Bytes>
void StoreBytes(std::uint32_t value, bool msbFirst, std::uint8_t* out) {
  for (int i = 0; i < Bytes; ++i) {
    int shift = msbFirst ? 8 * (Bytes - 1 - i) : 8 * i;
    out[i] = static_cast<std::uint8_t>(value >> shift);
  }
}

template <int Bytes>
void ConvertRowOf(const ImageLayout& layout, const PixelTable& table, const std::uint8_t* indices, int count,
                  std::uint8_t* out) {
  bool nativeOrder = layout.msbFirst == (std::endian::native == std::endian::big);
  if (Bytes == 4 && nativeOrder) {
    // The common case, the hot loop of a full-screen frame: four indices a load.
    auto* pixels = reinterpret_cast<std::uint32_t*>(out);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
      std::uint32_t four;
      std::memcpy(&four, indices + i, 4);
      if constexpr (std::endian::native == std::endian::big) four = __builtin_bswap32(four);
      std::uint32_t p[4] = {table[four & 0xFF], table[(four >> 8) & 0xFF], table[(four >> 16) & 0xFF],
                            table[four >> 24]};
      std::memcpy(pixels + i, p, sizeof p);
    }
    for (; i < count; ++i) std::memcpy(pixels + i, &table[indices[i]], 4);
    return;
  }
  for (int i = 0; i < count; ++i) StoreBytes<Bytes>(table[indices[i]], layout.msbFirst, out + Bytes * i);
}

}  // namespace

Span ChangedSpan(const std::uint8_t* now, const std::uint8_t* before, int count) {
  auto word = [](const std::uint8_t* at) {
    std::uint64_t value;
    std::memcpy(&value, at, 8);
    return value;
  };
  int first = 0, last = count;
  while (first + 8 <= count && word(now + first) == word(before + first)) first += 8;
  while (first < count && now[first] == before[first]) ++first;
  if (first == count) return {count, count};
  while (last - 8 > first && word(now + last - 8) == word(before + last - 8)) last -= 8;
  while (now[last - 1] == before[last - 1]) --last;
  return {first, last};
}

void FillIdentityTable(PixelTable& table) {
  for (int i = 0; i < 256; ++i) table[i] = static_cast<std::uint32_t>(i);
}

void ConvertRow(const ImageLayout& layout, const PixelTable& table, const std::uint8_t* indices, int count,
                std::uint8_t* out) {
  switch (layout.bitsPerPixel) {
    case 8:
      return ConvertRowOf<1>(layout, table, indices, count, out);
    case 16:
      return ConvertRowOf<2>(layout, table, indices, count, out);
    case 24:
      return ConvertRowOf<3>(layout, table, indices, count, out);
    default:
      return ConvertRowOf<4>(layout, table, indices, count, out);
  }
}

}  // namespace emu::x11
