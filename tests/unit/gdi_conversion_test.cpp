// The conversion to display pixels takes a shortcut (eight indices a load,
// unrolled); it must give exactly what one lookup a pixel gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/gdi/device.h"

namespace {

std::vector<std::uint32_t> ReferencePack(const std::uint8_t* in, std::size_t count,
                                         const std::uint32_t* table) {
  std::vector<std::uint32_t> out(count);
  for (std::size_t i = 0; i < count; ++i) out[i] = table[in[i]];
  return out;
}

// Runs of every length around the eight-index blocks, then noise: each
// index must land in its own place.
std::vector<std::uint8_t> Indices() {
  std::vector<std::uint8_t> indices;
  for (int length = 1; length <= 17; ++length)
    indices.insert(indices.end(), std::size_t(length), std::uint8_t(length * 13));
  std::mt19937 random(5);
  for (int i = 0; i < 64; ++i) indices.push_back(std::uint8_t(random()));
  indices.insert(indices.end(), 24, 255);
  return indices;
}

TEST(GdiConversion, PackedPixelsAreOneLookupAPixelForEveryStartAndLength) {
  std::uint32_t table[256];
  for (int i = 0; i < 256; ++i) table[i] = 0x01000193u * std::uint32_t(i + 1);  // all distinct
  const std::vector<std::uint8_t> indices = Indices();
  constexpr std::uint32_t kUntouched = 0xDEADBEEF;
  for (std::size_t start = 0; start < 9; ++start) {
    for (std::size_t count = 0; start + count <= indices.size(); ++count) {
      std::vector<std::uint32_t> out(count + 1, kUntouched);
      gdi::PackIndices(indices.data() + start, count, table, out.data());
      ASSERT_EQ(std::vector<std::uint32_t>(out.begin(), out.end() - 1),
                ReferencePack(indices.data() + start, count, table))
          << "start " << start << ", count " << count;
      ASSERT_EQ(out.back(), kUntouched) << "wrote past the end: start " << start << ", count " << count;
    }
  }
}

}  // namespace
