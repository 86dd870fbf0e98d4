// Writing system palette indices as the pixels of an X image, in the size and
// byte order that the server's image format says: nothing is assumed.
#pragma once

#include <array>
#include <cstdint>

namespace emu::x11 {

struct ImageLayout {
  int bitsPerPixel = 32;  // 8, 16, 24 or 32
  bool msbFirst = false;  // the image's byte order
};

// One pixel value for each system palette index.
using PixelTable = std::array<std::uint32_t, 256>;

// For an indexed visual whose colormap holds the system palette: index i is pixel i.
void FillIdentityTable(PixelTable& table);

// Writes count pixels, looked up in table, in the layout's size and byte order.
void ConvertRow(const ImageLayout& layout, const PixelTable& table, const std::uint8_t* indices, int count,
                std::uint8_t* out);

}  // namespace emu::x11
