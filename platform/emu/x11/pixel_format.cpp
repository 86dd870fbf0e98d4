#include "platform/emu/x11/pixel_format.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/gdi/device.h"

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
    // The common case, the hot loop of a full-screen frame.
    gdi::PackIndices(indices, std::size_t(count), table.data(), reinterpret_cast<std::uint32_t*>(out));
    return;
  }
  for (int i = 0; i < count; ++i) StoreBytes<Bytes>(table[indices[i]], layout.msbFirst, out + Bytes * i);
}

}  // namespace

// Blocks of 32 indices (fewer at the end of a row), compared eight at a
// time with one branch a block: the whole window is compared every frame.
constexpr int kBlock = 32;

bool SameBlock(const std::uint8_t* now, const std::uint8_t* before, int count) {
  if (count < kBlock) return std::memcmp(now, before, std::size_t(count)) == 0;
  std::uint64_t differ = 0;
  for (int i = 0; i < kBlock; i += 8) {
    std::uint64_t a, b;
    std::memcpy(&a, now + i, 8);
    std::memcpy(&b, before + i, 8);
    differ |= a ^ b;
  }
  return differ == 0;
}

Span ConvertRowChanges(const ImageLayout& layout, const PixelTable& table, const std::uint8_t* indices,
                       std::uint8_t* shown, int count, std::uint8_t* out) {
  const int bytes = layout.bitsPerPixel / 8;
  Span converted{count, count};
  int first = 0;
  while (first < count) {
    if (SameBlock(indices + first, shown + first, std::min(kBlock, count - first))) {
      first += kBlock;
      continue;
    }
    int last = std::min(first + kBlock, count);  // on over the changed blocks that follow
    while (last < count && !SameBlock(indices + last, shown + last, std::min(kBlock, count - last)))
      last = std::min(last + kBlock, count);
    // An image of indices is its own record: copying them is the conversion.
    if (out != shown) ConvertRow(layout, table, indices + first, last - first, out + first * bytes);
    std::memcpy(shown + first, indices + first, static_cast<std::size_t>(last - first));
    converted = {std::min(converted.first, first), last};
    first = last;
  }
  return converted;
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
