// Once the saver's surfaces show, a frame allocates nothing: neither the
// drawing and palette changes that make it nor its way into the buffers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/emu/headless/headless_display.h"
#include "platform/emu/user/window_table.h"
#include "platform/emu/wayland/wayland_display.h"
#include "tests/support/allocation_count.h"
#include "tests/support/gdi_fixture.h"
#include "tests/wayland/headless_sway.h"

using namespace win;

namespace {

// The first 20 frames may allocate, for buffers and other things made once; only what comes after
// them is counted.
constexpr int kSettleFrames = 20, kCountedFrames = 60;
constexpr int kColours = 8;

// Shared between the test and the window procedure. A startFrames of -1 means counting has not
// begun, and allocations stays -1 unless it finishes, so a loop that ends early cannot pass for
// zero allocations.
struct Run {
  emu::wayland::WaylandDisplay* display = nullptr;
  HWND window = nullptr;
  HDC dc = nullptr;
  HPALETTE palette = nullptr;
  HBRUSH brushes[kColours] = {};
  PALETTEENTRY* entries = nullptr;
  int step = 0;
  int startFrames = -1;
  long startAllocations = 0;
  long allocations = -1;
  int frames = 0;
} run;

int Frames() { return run.display->FramesCommitted(emu::ToId(run.window)); }

// Every timer message draws a band and moves the colours, as the saver does.
void Step() {
  ++run.step;
  RECT area{};
  GetClientRect(run.window, &area);
  SelectObject(run.dc, run.brushes[run.step % kColours]);
  // The band moves down 4 rows a step and wraps at the bottom: in a window 240 high, step 59 draws
  // at 236 and step 60 at 0.
  PatBlt(run.dc, 0, (run.step * 4) % area.bottom, area.right, 4, PATCOPY);
  // The cast wraps the red value at 256: step 10 gives entry 7 the value 70 + 210 - 256 = 24.
  for (int i = 0; i < kColours; ++i) run.entries[i].peRed = BYTE(run.step * 7 + i * 30);
  AnimatePalette(run.palette, 0, kColours, run.entries);
  // Timer messages and committed frames need not go one to one, so both limits are compared with
  // >= and the real frame counts are kept.
  if (run.startFrames < 0 && Frames() >= kSettleFrames) {
    run.startFrames = Frames();
    run.startAllocations = AllocationCount();
  }
  if (run.startFrames >= 0 && Frames() >= run.startFrames + kCountedFrames) {
    run.allocations = AllocationCount() - run.startAllocations;
    run.frames = Frames() - run.startFrames;
    PostQuitMessage(0);
  }
}

LRESULT CALLBACK FramesProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER) {
    Step();
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST(WaylandFrames, NothingIsAllocatedPerFrame) {
  waylandtest::HeadlessSway sway;
  if (!sway.started()) GTEST_SKIP() << sway.why();
  std::string error;
  auto display =
      emu::wayland::WaylandDisplay::Open((sway.runtimeDir() + "/" + sway.socketName()).c_str(), &error);
  ASSERT_NE(display, nullptr) << error;
  // The plain pointer is taken before the move, which hands ownership of the display to the
  // emulator.
  run.display = display.get();
  emu::UseDisplay(std::move(display));

  WNDCLASSA frames{};
  frames.lpfnWndProc = FramesProc;
  frames.lpszClassName = "Frames";
  ASSERT_TRUE(RegisterClassA(&frames));
  emu::ScreenSize size = emu::CurrentDisplay().Size();
  run.window = CreateWindowExA(WS_EX_TOPMOST, "Frames", "Frames", WS_POPUP | WS_VISIBLE, 0, 0, size.width,
                               size.height, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(run.window, nullptr);
  run.dc = GetDC(run.window);
  // AnimatePalette changes only entries marked PC_RESERVED. The block must outlive the message
  // loop, as Step writes through run.entries.
  LogPaletteBlock block(kColours, PC_RESERVED, [](int i) { return PALETTEENTRY{BYTE(i * 30), 90, 200, 0}; });
  run.entries = block.Entries();
  run.palette = CreatePalette(block.Get());
  SelectPalette(run.dc, run.palette, FALSE);
  RealizePalette(run.dc);
  // The brushes name palette entries rather than fixed colours, and are made here so that Step has
  // nothing to create.
  for (int i = 0; i < kColours; ++i) run.brushes[i] = CreateSolidBrush(PALETTEINDEX(WORD(i)));
  SetTimer(run.window, 1, 10, nullptr);

  // Step ends this loop with PostQuitMessage, for which GetMessageA returns 0.
  MSG msg{};
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  EXPECT_EQ(run.allocations, 0);
  EXPECT_GE(run.frames, kCountedFrames);

  // The window goes while its display is still in use, and another display takes over before
  // sway's destructor stops the compositor.
  DestroyWindow(run.window);
  emu::UseDisplay(std::make_unique<emu::HeadlessDisplay>(emu::ScreenSize{640, 480}));
}

}  // namespace
