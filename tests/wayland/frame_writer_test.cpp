// A buffer is brought up to date by itself: only the rows whose indices
// changed since it last showed them, every row after a palette change or
// when it shows another part of the surface.
#include "platform/emu/wayland/frame_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/emu/wayland/connection.h"
#include "tests/wayland/headless_sway.h"

namespace waylandtest {
namespace {

using emu::wayland::RowBand;

// Drives WriteChangedRows on one 8x4 buffer and an 8x6 surface and checks which band of rows it
// reports, then which pixels the buffer holds. The buffer, made through a connection to a headless
// sway, is kept from one write to the next, so the cases must run in the order listed: each
// expects what the ones before it left behind.
TEST(FrameWriter, WritesTheChangedRowsOrAllOfThemAfterAPaletteOrSourceChange) {
  HeadlessSway sway;
  if (!sway.started()) GTEST_SKIP() << sway.why();
  std::string error;
  auto connection =
      emu::wayland::Connection::Open((sway.runtimeDir() + "/" + sway.socketName()).c_str(), &error);
  ASSERT_NE(connection, nullptr) << error;
  auto buffer = emu::wayland::ShmBuffer::Make(connection->globals().shm, 8, 4);
  ASSERT_NE(buffer, nullptr);
  gdi::Surface screen;
  gdi::ResizeSurface(screen, 8, 6);
  std::uint32_t table[256];
  // Index i becomes a grey with i in all three channels, so 7 reads back as 0x070707.
  for (int i = 0; i < 256; ++i) table[i] = 0x010101u * static_cast<std::uint32_t>(i);

  auto write = [&](int top, std::uint64_t palette) {
    // Starting at row 4 leaves only surface rows 4 and 5 for a buffer of four rows; its rows 2 and
    // 3 lie below the surface.
    return emu::wayland::WriteChangedRows(*buffer, screen, {0, top, 8, 6}, table, palette);
  };
  struct Case {
    const char* change;
    std::function<RowBand()> make;
    int top, bottom;
  } cases[] = {
      {"a buffer that holds nothing yet", [&] { return write(0, 1); }, 0, 4},
      {"nothing", [&] { return write(0, 1); }, 0, 0},
      {"rows 1 and 2",
       [&] {
         std::span<std::uint8_t> pixels = gdi::DrawPixels(screen);
         // With eight pixels to a row, 8 + 3 is row 1, column 3, and 16 is row 2, column 0. The
         // band's bottom is exclusive, hence 1 to 3.
         pixels[8 + 3] = 7;
         pixels[16] = 9;
         return write(0, 1);
       },
       1, 3},
      {"the palette", [&] { return write(0, 2); }, 0, 4},
      {"the part shown, which now ends below the surface", [&] { return write(4, 2); }, 0, 4},
  };
  for (const Case& c : cases) {
    RowBand band = c.make();
    EXPECT_EQ(band.empty() ? 0 : band.top, c.top) << c.change;
    EXPECT_EQ(band.empty() ? 0 : band.bottom, c.bottom) << c.change;
  }
  EXPECT_EQ(buffer->Row(0)[0], 0u);  // surface row 4
  EXPECT_EQ(buffer->Row(2)[0], 0u) << "below the surface: black";
  // Going back to the top brings the indices 7 and 9 set above into the buffer.
  write(0, 2);
  EXPECT_EQ(buffer->Row(1)[3], 0x070707u);
  EXPECT_EQ(buffer->Row(2)[0], 0x090909u);
}

}  // namespace
}  // namespace waylandtest
