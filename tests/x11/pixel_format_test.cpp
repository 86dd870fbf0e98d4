#include "platform/emu/x11/pixel_format.h"

#include <gtest/gtest.h>

#include <vector>

namespace emu::x11 {
namespace {

TEST(PixelFormat, DecodesMasksOfAnyPlaceAndWidth) {
  struct Case {
    unsigned long mask;
    unsigned shift, bits;
  } cases[] = {{0xFF0000, 16, 8}, {0x0000FF, 0, 8},     {0xF800, 11, 5},
               {0x07E0, 5, 6},    {0x3FF00000, 20, 10}, {0, 0, 0}};
  for (const Case& c : cases) {
    ChannelMask decoded = DecodeMask(c.mask);
    EXPECT_EQ(decoded.shift, c.shift) << std::hex << c.mask;
    EXPECT_EQ(decoded.bits, c.bits) << std::hex << c.mask;
  }
}

TEST(PixelFormat, EncodesColoursIntoTheMasksGiven) {
  struct Case {
    unsigned long red, green, blue;
    gdi::Rgb color;
    std::uint32_t pixel;
  } cases[] = {
      {0xFF0000, 0x00FF00, 0x0000FF, {0x12, 0x34, 0x56}, 0x123456},
      {0x0000FF, 0x00FF00, 0xFF0000, {0x12, 0x34, 0x56}, 0x563412},  // blue in the high byte
      {0xF800, 0x07E0, 0x001F, {255, 255, 255}, 0xFFFF},
      {0xF800, 0x07E0, 0x001F, {255, 0, 0}, 0xF800},
      {0xF800, 0x07E0, 0x001F, {0, 128, 0}, 32u << 5},  // rounded, not cut
      {0x3FF00000, 0x000FFC00, 0x000003FF, {255, 0, 255}, 0x3FF003FF},
  };
  for (const Case& c : cases) {
    PixelFormat format = TrueColorFormat(c.red, c.green, c.blue, 32, false);
    EXPECT_EQ(EncodeColor(format, c.color), c.pixel) << std::hex << c.red << " " << c.pixel;
  }
}

TEST(PixelFormat, WritesPixelsInTheImagesSizeAndByteOrder) {
  PixelTable table{};
  table[1] = 0x11223344;
  table[2] = 0x0000A1B2;
  const std::uint8_t indices[] = {1, 2};
  struct Case {
    int bitsPerPixel;
    bool msbFirst;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {32, false, {0x44, 0x33, 0x22, 0x11, 0xB2, 0xA1, 0x00, 0x00}},
      {32, true, {0x11, 0x22, 0x33, 0x44, 0x00, 0x00, 0xA1, 0xB2}},
      {24, false, {0x44, 0x33, 0x22, 0xB2, 0xA1, 0x00}},
      {24, true, {0x22, 0x33, 0x44, 0x00, 0xA1, 0xB2}},
      {16, false, {0x44, 0x33, 0xB2, 0xA1}},
      {16, true, {0x33, 0x44, 0xA1, 0xB2}},
      {8, false, {0x44, 0xB2}},
  };
  for (const Case& c : cases) {
    PixelFormat format = TrueColorFormat(0xFF0000, 0xFF00, 0xFF, c.bitsPerPixel, c.msbFirst);
    std::vector<std::uint8_t> out(c.bytes.size() + 1, 0xEE);
    ConvertRow(format, table, indices, 2, out.data());
    EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.end() - 1), c.bytes) << c.bitsPerPixel << c.msbFirst;
    EXPECT_EQ(out.back(), 0xEE) << "wrote past the row";
  }
}

}  // namespace
}  // namespace emu::x11
