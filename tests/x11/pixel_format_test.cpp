/*
 * Converts a row of two palette indices into pixels of 32, 24, 16 and 8 bits, the wider three in
 * both byte orders, and compares the bytes, with one spare byte behind the row to catch a write
 * too far.
 */
#include "platform/emu/x11/pixel_format.h"

#include <gtest/gtest.h>

#include <vector>

namespace emu::x11 {
namespace {

TEST(PixelFormat, WritesPixelsInTheImagesSizeAndByteOrder) {
  PixelTable table{};
  // Narrower pixels keep the low bytes: at 16 bits 0x11223344 becomes 0x3344, written 44 33 or 33
  // 44.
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
    std::vector<std::uint8_t> out(c.bytes.size() + 1, 0xEE);
    ConvertRow({c.bitsPerPixel, c.msbFirst}, table, indices, 2, out.data());
    EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.end() - 1), c.bytes) << c.bitsPerPixel << c.msbFirst;
    EXPECT_EQ(out.back(), 0xEE) << "wrote past the row";
  }
}

}  // namespace
}  // namespace emu::x11
