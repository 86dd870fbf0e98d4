#include "platform/emu/x11/pixel_format.h"

#include <bit>
#include <cstring>

namespace emu::x11 {
namespace {

std::uint32_t ScaleChannel(std::uint8_t value, ChannelMask mask) {
  std::uint64_t top = (std::uint64_t{1} << mask.bits) - 1;
  return static_cast<std::uint32_t>(((value * top + 127) / 255) << mask.shift);
}

template <int Bytes>
void StoreBytes(std::uint32_t value, bool msbFirst, std::uint8_t* out) {
  for (int i = 0; i < Bytes; ++i) {
    int shift = msbFirst ? 8 * (Bytes - 1 - i) : 8 * i;
    out[i] = static_cast<std::uint8_t>(value >> shift);
  }
}

template <int Bytes>
void ConvertRowOf(const PixelFormat& format, const PixelTable& table, const std::uint8_t* indices, int count,
                  std::uint8_t* out) {
  bool nativeOrder = format.msbFirst == (std::endian::native == std::endian::big);
  if (Bytes == 4 && nativeOrder) {
    // The common case, kept to one load and one store per pixel.
    for (int i = 0; i < count; ++i) std::memcpy(out + 4 * i, &table[indices[i]], 4);
    return;
  }
  for (int i = 0; i < count; ++i) StoreBytes<Bytes>(table[indices[i]], format.msbFirst, out + Bytes * i);
}

}  // namespace

ChannelMask DecodeMask(unsigned long mask) {
  if (mask == 0) return {};
  unsigned shift = std::countr_zero(mask);
  return {shift, static_cast<unsigned>(std::countr_one(mask >> shift))};
}

PixelFormat TrueColorFormat(unsigned long redMask, unsigned long greenMask, unsigned long blueMask,
                            int bitsPerPixel, bool msbFirst) {
  return {DecodeMask(redMask), DecodeMask(greenMask), DecodeMask(blueMask), bitsPerPixel, msbFirst};
}

std::uint32_t EncodeColor(const PixelFormat& format, gdi::Rgb color) {
  return ScaleChannel(color.r, format.red) | ScaleChannel(color.g, format.green) |
         ScaleChannel(color.b, format.blue);
}

void FillPixelTable(const PixelFormat& format, const gdi::Rgb* palette, PixelTable& table) {
  for (int i = 0; i < 256; ++i) table[i] = EncodeColor(format, palette[i]);
}

void FillIdentityTable(PixelTable& table) {
  for (int i = 0; i < 256; ++i) table[i] = static_cast<std::uint32_t>(i);
}

void ConvertRow(const PixelFormat& format, const PixelTable& table, const std::uint8_t* indices, int count,
                std::uint8_t* out) {
  switch (format.bitsPerPixel) {
    case 8:
      return ConvertRowOf<1>(format, table, indices, count, out);
    case 16:
      return ConvertRowOf<2>(format, table, indices, count, out);
    case 24:
      return ConvertRowOf<3>(format, table, indices, count, out);
    default:
      return ConvertRowOf<4>(format, table, indices, count, out);
  }
}

}  // namespace emu::x11
