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

// Blocks of eight indices, or fewer at the end of a row.
constexpr int kBlock = 8;

bool SameBlock(const std::uint8_t* now, const std::uint8_t* before, int count) {
  if (count < kBlock) return std::memcmp(now, before, std::size_t(count)) == 0;
  std::uint64_t a, b;
  std::memcpy(&a, now, kBlock);
  std::memcpy(&b, before, kBlock);
  return a == b;
}

void ConvertRowChanges(const ImageLayout& layout, const PixelTable& table, const std::uint8_t* indices,
                       const std::uint8_t* shown, int count, std::uint8_t* out) {
  const int bytes = layout.bitsPerPixel / 8;
  int first = 0;
  while (first < count) {
    if (SameBlock(indices + first, shown + first, std::min(kBlock, count - first))) {
      first += kBlock;
      continue;
    }
    int last = std::min(first + kBlock, count);  // on over the changed blocks that follow
    while (last < count && !SameBlock(indices + last, shown + last, std::min(kBlock, count - last)))
      last = std::min(last + kBlock, count);
    ConvertRow(layout, table, indices + first, last - first, out + first * bytes);
    first = last;
  }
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
