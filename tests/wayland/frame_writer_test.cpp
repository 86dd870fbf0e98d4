// A buffer is brought up to date by itself from the screen's marks: what was
// drawn since it was last written, over every presentation pass since then,
// or all of it after a palette change, when it shows another part of the
// surface, or when it missed a pass.
#include "platform/emu/wayland/frame_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "platform/emu/wayland/connection.h"
#include "tests/wayland/headless_sway.h"

namespace waylandtest {
namespace {

using emu::wayland::BufferArea;
using emu::wayland::ShmBuffer;

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kUntouched = 0x123456;  // in no palette here

class FrameWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!sway_.started()) GTEST_SKIP() << sway_.why();
    std::string error;
    connection_ =
        emu::wayland::Connection::Open((sway_.runtimeDir() + "/" + sway_.socketName()).c_str(), &error);
    ASSERT_NE(connection_, nullptr) << error;
    for (auto& buffer : buffers_) {
      buffer = ShmBuffer::Make(connection_->globals().shm, 8, 4);
      ASSERT_NE(buffer, nullptr);
    }
    gdi::ResizeSurface(screen_, 8, 6);
    dc_ = gdi::CreateSurfaceDC(&screen_, {0, 0}, {0, 0, 8, 6});
    for (int i = 0; i < 256; ++i) table_[i] = 0x010101u * static_cast<std::uint32_t>(i);
  }
  void TearDown() override { gdi::DeleteSurfaceDC(dc_); }

  void DrawWhite(int x, int y, int width, int height) {
    ASSERT_TRUE(win::PatBlt(dc_, x, y, width, height, win::WHITENESS));
  }

  // One presentation pass, as the display's: every buffer gathers the marks,
  // the one given (if any) is written, then the marks are cleared.
  BufferArea Pass(ShmBuffer* written, std::uint64_t palette = 1, int sourceTop = 0) {
    const win::RECT source{0, sourceTop, 8, 6};
    for (auto& buffer : buffers_) emu::wayland::GatherMarks(*buffer, screen_, source);
    BufferArea area;
    if (written) area = emu::wayland::WriteGathered(*written, screen_, source, table_, palette);
    gdi::ClearMarks(screen_);
    return area;
  }

  HeadlessSway sway_;
  std::unique_ptr<emu::wayland::Connection> connection_;
  std::unique_ptr<ShmBuffer> buffers_[2];
  gdi::Surface screen_;
  win::HDC dc_ = nullptr;
  std::uint32_t table_[256];
};

void ExpectArea(const BufferArea& area, BufferArea expected, const char* change) {
  if (expected.empty()) {
    EXPECT_TRUE(area.empty()) << change;
    return;
  }
  EXPECT_EQ(area.left, expected.left) << change;
  EXPECT_EQ(area.top, expected.top) << change;
  EXPECT_EQ(area.right, expected.right) << change;
  EXPECT_EQ(area.bottom, expected.bottom) << change;
}

TEST_F(FrameWriter, WritesWhatWasMarkedOrAllOfItAfterAPaletteOrSourceChange) {
  ShmBuffer& buffer = *buffers_[0];
  struct Case {
    const char* change;
    std::function<BufferArea()> make;
    BufferArea written;
  } cases[] = {
      {"a buffer that holds nothing yet", [&] { return Pass(&buffer); }, {0, 0, 8, 4}},
      {"nothing", [&] { return Pass(&buffer); }, {}},
      {"columns 3 to 5 of rows 1 and 2",
       [&] {
         DrawWhite(3, 1, 3, 2);
         for (int y = 0; y < 4; ++y) std::fill_n(buffer.Row(y), 8, kUntouched);
         BufferArea area = Pass(&buffer);
         for (int y = 0; y < 4; ++y) {
           for (int x = 0; x < 8; ++x) {
             bool marked = y >= 1 && y < 3 && x >= 3 && x < 6;
             EXPECT_EQ(buffer.Row(y)[x], marked ? kWhite : kUntouched) << x << ", " << y;
           }
         }
         return area;
       },
       {3, 1, 6, 3}},
      {"the palette", [&] { return Pass(&buffer, 2); }, {0, 0, 8, 4}},
      {"the part shown, which now ends below the surface", [&] { return Pass(&buffer, 2, 4); }, {0, 0, 8, 4}},
  };
  for (const Case& c : cases) ExpectArea(c.make(), c.written, c.change);
  EXPECT_EQ(buffer.Row(0)[0], 0u);  // surface row 4
  EXPECT_EQ(buffer.Row(2)[0], 0u) << "below the surface: black";
  Pass(&buffer, 2);
  EXPECT_EQ(buffer.Row(1)[3], kWhite);
}

// The buffer written in a pass is the one not shown: it must catch up with
// the passes it sat out, while the compositor showed the other.
TEST_F(FrameWriter, EachBufferCatchesUpWithEveryPassSinceItWasWritten) {
  ShmBuffer &first = *buffers_[0], &second = *buffers_[1];
  ExpectArea(Pass(&first), {0, 0, 8, 4}, "the first frame");
  ExpectArea(Pass(&second), {0, 0, 8, 4}, "the second frame");
  DrawWhite(0, 0, 2, 1);
  ExpectArea(Pass(&first), {0, 0, 2, 1}, "row 0");
  DrawWhite(6, 2, 1, 1);
  ExpectArea(Pass(nullptr), {}, "a pass while both are busy");
  DrawWhite(4, 3, 1, 1);
  ExpectArea(Pass(&second), {0, 0, 7, 4}, "the three passes since it was written");
  EXPECT_EQ(second.Row(0)[1], kWhite);
  EXPECT_EQ(second.Row(2)[6], kWhite);
  EXPECT_EQ(second.Row(3)[4], kWhite);
  EXPECT_EQ(second.Row(1)[1], 0u);
  ExpectArea(Pass(&first), {4, 2, 7, 4}, "the two passes since it was written");
  EXPECT_EQ(first.Row(2)[6], kWhite);

  gdi::ClearMarks(screen_);  // a pass that left both out
  DrawWhite(0, 1, 1, 1);
  ExpectArea(Pass(&second), {0, 0, 8, 4}, "after a pass it missed");
  EXPECT_EQ(second.Row(1)[0], kWhite);
}

}  // namespace
}  // namespace waylandtest
