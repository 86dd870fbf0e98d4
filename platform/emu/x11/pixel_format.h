// Turning system palette indices into the pixels of an X image, in whatever
// layout the visual and the server's image format say: nothing is assumed.
#pragma once

#include <array>
#include <cstdint>

#include "platform/gdi/device.h"

namespace emu::x11 {

struct ChannelMask {
  unsigned shift = 0;
  unsigned bits = 0;
};

// A contiguous mask such as 0xF800 as its lowest bit and its width.
ChannelMask DecodeMask(unsigned long mask);

struct PixelFormat {
  ChannelMask red, green, blue;
  int bitsPerPixel = 32;  // 8, 16, 24 or 32
  bool msbFirst = false;  // the image's byte order
};

PixelFormat TrueColorFormat(unsigned long redMask, unsigned long greenMask, unsigned long blueMask,
                            int bitsPerPixel, bool msbFirst);

// One pixel value for each system palette index.
using PixelTable = std::array<std::uint32_t, 256>;

std::uint32_t EncodeColor(const PixelFormat& format, gdi::Rgb color);
void FillPixelTable(const PixelFormat& format, const gdi::Rgb* palette, PixelTable& table);
// For an indexed visual whose colormap holds the system palette: index i is pixel i.
void FillIdentityTable(PixelTable& table);

// Writes count pixels, looked up in table, in the format's size and byte order.
void ConvertRow(const PixelFormat& format, const PixelTable& table, const std::uint8_t* indices, int count,
                std::uint8_t* out);

}  // namespace emu::x11
