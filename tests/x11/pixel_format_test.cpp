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

TEST(PixelFormat, ConvertsAndRecordsOnlyTheBlocksThatChanged) {
  PixelTable table{};
  for (int i = 0; i < 256; ++i) table[i] = 0x100u + static_cast<std::uint32_t>(i);
  constexpr std::uint32_t kOld = 0xEEEEEEEE;
  constexpr int kBlock = 32;
  struct Case {
    int count;
    std::vector<int> changedAt;
    std::vector<int> convertedBlocks;  // the last one may be shorter
    Span span;
  } cases[] = {
      {100, {}, {}, {100, 100}},         {100, {0}, {0}, {0, 32}},        {100, {99}, {3}, {96, 100}},
      {100, {31, 32}, {0, 1}, {0, 64}},  {100, {3, 70}, {0, 2}, {0, 96}}, {13, {12}, {0}, {0, 13}},
      {1920, {1000}, {31}, {992, 1024}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> shown(c.count, 5), now = shown;
    for (int at : c.changedAt) now[at] = 6;
    std::vector<std::uint32_t> out(c.count, kOld);
    Span span = ConvertRowChanges({32, std::endian::native == std::endian::big}, table, now.data(),
                                  shown.data(), c.count, reinterpret_cast<std::uint8_t*>(out.data()));
    EXPECT_EQ(span.first, c.span.first) << c.count << " pixels, " << c.changedAt.size() << " changed";
    EXPECT_EQ(span.last, c.span.last) << c.count << " pixels, " << c.changedAt.size() << " changed";
    EXPECT_EQ(shown, now) << "what is shown is recorded";
    for (int i = 0; i < c.count; ++i) {
      const auto& blocks = c.convertedBlocks;
      bool converted = std::find(blocks.begin(), blocks.end(), i / kBlock) != blocks.end();
      EXPECT_EQ(out[i], converted ? table[now[i]] : kOld) << c.count << " pixels, pixel " << i;
    }
  }
}

// An image of indices is its own record of what it shows.
TEST(PixelFormat, AnImageOfIndicesIsItsOwnRecord) {
  PixelTable identity{};
  FillIdentityTable(identity);
  std::vector<std::uint8_t> image(80, 5), now = image;
  now[40] = 6;
  Span span = ConvertRowChanges({8, false}, identity, now.data(), image.data(), 80, image.data());
  EXPECT_EQ(span.first, 32);
  EXPECT_EQ(span.last, 64);
  EXPECT_EQ(image, now);
}

}  // namespace
}  // namespace emu::x11
