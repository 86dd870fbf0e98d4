#include "platform/emu/x11/pixel_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <vector>

namespace emu::x11 {
namespace {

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
    std::vector<std::uint8_t> out(c.bytes.size() + 1, 0xEE);
    ConvertRow({c.bitsPerPixel, c.msbFirst}, table, indices, 2, out.data());
    EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.end() - 1), c.bytes) << c.bitsPerPixel << c.msbFirst;
    EXPECT_EQ(out.back(), 0xEE) << "wrote past the row";
  }
}

TEST(PixelFormat, FindsThePartOfARowThatChanged) {
  struct Case {
    int count;
    std::vector<int> changedAt;
    Span span;
  } cases[] = {
      {40, {}, {40, 40}}, {40, {0}, {0, 1}}, {40, {39}, {39, 40}},         {40, {9, 17, 30}, {9, 31}},
      {5, {2}, {2, 3}},   {1, {0}, {0, 1}},  {1920, {1000}, {1000, 1001}}, {16, {7, 8}, {7, 9}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> before(c.count, 5), now = before;
    for (int at : c.changedAt) now[at] = 6;
    Span span = ChangedSpan(now.data(), before.data(), c.count);
    EXPECT_EQ(span.first, c.span.first) << c.count << " " << c.changedAt.size();
    EXPECT_EQ(span.last, c.span.last) << c.count << " " << c.changedAt.size();
  }
}

TEST(PixelFormat, ConvertsOnlyTheBlocksOfEightThatChanged) {
  PixelTable table{};
  for (int i = 0; i < 256; ++i) table[i] = 0x100u + static_cast<std::uint32_t>(i);
  constexpr std::uint32_t kOld = 0xEEEEEEEE;
  struct Case {
    int count;
    std::vector<int> changedAt;
    std::vector<int> convertedBlocks;  // of eight pixels, the last one shorter
  } cases[] = {
      {40, {}, {}},         {40, {0}, {0}},        {40, {39}, {4}},
      {40, {7, 8}, {0, 1}}, {40, {3, 30}, {0, 3}}, {13, {12}, {1}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> shown(c.count, 5), now = shown;
    for (int at : c.changedAt) now[at] = 6;
    std::vector<std::uint32_t> out(c.count, kOld);
    ConvertRowChanges({32, std::endian::native == std::endian::big}, table, now.data(), shown.data(), c.count,
                      reinterpret_cast<std::uint8_t*>(out.data()));
    for (int i = 0; i < c.count; ++i) {
      bool converted =
          std::find(c.convertedBlocks.begin(), c.convertedBlocks.end(), i / 8) != c.convertedBlocks.end();
      EXPECT_EQ(out[i], converted ? table[now[i]] : kOld) << c.count << " pixels, pixel " << i;
    }
  }
}

}  // namespace
}  // namespace emu::x11
