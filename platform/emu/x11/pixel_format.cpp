/*
 * Turns palette indices into packed pixels of one to four bytes. ConvertRow picks the width, and
 * ConvertRowOf passes four-byte rows in native order to gdi::PackIndices or stores other rows byte
 * by byte.
 */
#include "platform/emu/x11/pixel_format.h"

#include <bit>

#include "platform/gdi/device.h"

namespace emu::x11 {
namespace {

// With Bytes 3, 0x123456 is stored as 12 34 56 when msbFirst, else as 56 34 12; higher bits are
// dropped.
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
  // True when the image's byte order is this machine's, so whole words can be stored. That path
  // needs out aligned for a 32-bit value.
  bool nativeOrder = layout.msbFirst == (std::endian::native == std::endian::big);
  if (Bytes == 4 && nativeOrder) {
    // The common case, the hot loop of a full-screen frame.
    gdi::PackIndices(indices, std::size_t(count), table.data(), reinterpret_cast<std::uint32_t*>(out));
    return;
  }
  for (int i = 0; i < count; ++i) StoreBytes<Bytes>(table[indices[i]], layout.msbFirst, out + Bytes * i);
}

}  // namespace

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
    // Any other size is written as four bytes a pixel.
    default:
      return ConvertRowOf<4>(layout, table, indices, count, out);
  }
}

}  // namespace emu::x11
