// quellix.scr as the system starts it: full screen (/s) and in a preview window (/p).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "platform/windows/testing.h"
#include "tests/wine/test_windows.h"

namespace {

using testwindows::Decimal;
using testwindows::kPatience;

// Runs quellix.scr as a process of its own and judges it from outside, by its windows, the pixels
// on the screen and its exit code. The FullScreenSaver fixture starts it and waits for its window,
// so those tests begin with a running saver and then send input or start a second one. The
// PreviewSaver tests start it themselves and name a parent window in the arguments. Compare serves
// both kinds: on two pictures it measures change, on a picture and itself it counts the pixels
// that are not black.
constexpr win::DWORD kFailed = 0xFFFFFFFFu;  // the exit code of a result of -1

// The saver writes nothing: it may start in the temporary folder.
std::string Folder() { return std::filesystem::temp_directory_path().string(); }

std::vector<std::uint32_t> Screen() {
  return wintest::ReadScreen(
      {0, 0, win::GetSystemMetrics(win::SM_CXSCREEN), win::GetSystemMetrics(win::SM_CYSCREEN)});
}

// Of the pixels coloured in both pictures, how many have another colour.
struct Recolouring {
  std::size_t coloured = 0, recoloured = 0;
};
// Pixels black in either picture are left out, so a picture that merely grows or shrinks does not
// count as recoloured. If the sizes differ, only the common length is compared.
Recolouring Compare(const std::vector<std::uint32_t>& before, const std::vector<std::uint32_t>& after) {
  Recolouring r;
  for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
    if (before[i] == 0 || after[i] == 0) continue;
    ++r.coloured;
    r.recoloured += before[i] != after[i];
  }
  return r;
}

class FullScreenSaver : public testing::Test {
 protected:
  void SetUp() override {
    window = testwindows::StartFullScreenSaver(saver, Folder());
    ASSERT_NE(window, nullptr);
  }

  std::optional<wintest::Process> saver;
  win::HWND window = nullptr;
};

TEST_F(FullScreenSaver, CoversTheScreenOnTopAndItsPictureKeepsChangingColour) {
  const win::RECT client = wintest::ClientAreaOnScreen(window);
  EXPECT_EQ(client.left, 0);
  EXPECT_EQ(client.top, 0);
  EXPECT_EQ(client.right, win::GetSystemMetrics(win::SM_CXSCREEN));
  EXPECT_EQ(client.bottom, win::GetSystemMetrics(win::SM_CYSCREEN));
  EXPECT_TRUE(wintest::IsTopmost(window));

  std::vector<std::uint32_t> first;
  // Both parameters are references to first, so after the assignment the new picture is compared
  // with itself. It also stays in first as the picture that later ones are held against.
  ASSERT_TRUE(
      wintest::PumpUntil([&] { return Compare(first = Screen(), first).coloured > 1000; }, kPatience));
  const win::DWORD firstTick = win::GetTickCount();
  Recolouring change;
  EXPECT_TRUE(wintest::PumpUntil(
      [&] {
        change = Compare(first, Screen());
        // More than half must differ: 501 of 1000 pixels pass, 500 do not. The second that must go
        // by first keeps a brief flicker at the start from being enough.
        return win::GetTickCount() - firstTick >= 1000 && change.recoloured * 2 > change.coloured;
      },
      kPatience))
      << change.recoloured << " of " << change.coloured << " pixels recoloured";
}

TEST_F(FullScreenSaver, ASecondStartReturnsZeroAtOnceAndLeavesTheFirstRunning) {
  wintest::Process second("quellix.scr", "/s", Folder());
  EXPECT_EQ(second.WaitForExit(kPatience), 0u);
  EXPECT_TRUE(win::IsWindow(window));
  // A wait of 0 only asks: no value means that the process is still running.
  EXPECT_FALSE(saver->WaitForExit(0).has_value());
}

TEST_F(FullScreenSaver, AKeyEndsItWithExitCodeZero) {
  wintest::PressKey(win::VK_SPACE);
  EXPECT_EQ(saver->WaitForExit(kPatience), 0u);
}

TEST_F(FullScreenSaver, AClickEndsIt) {
  wintest::ClickMouse();
  EXPECT_EQ(saver->WaitForExit(kPatience), 0u);
}

TEST_F(FullScreenSaver, AMoveOfAFewPixelsKeepsItAndALongerOneEndsIt) {
  wintest::MoveMouseTo(503, 400);
  // That the saver keeps running can only be shown by letting time pass, hence a full second
  // before the longer move.
  EXPECT_FALSE(saver->WaitForExit(1000).has_value());
  wintest::MoveMouseTo(510, 400);
  EXPECT_EQ(saver->WaitForExit(kPatience), 0u);
}

TEST(PreviewSaver, FillsThePreviewWindowAndEndsWithIt) {
  testwindows::RegisterTestClass("QuellixTestPlain", win::WHITE_BRUSH);
  win::HWND parent = testwindows::MakeWindow("QuellixTestPlain", 152, 112);
  ASSERT_NE(parent, nullptr);
  wintest::Process saver("quellix.scr", "/p " + Decimal(parent), Folder());
  win::HWND preview = nullptr;
  ASSERT_TRUE(wintest::PumpUntil(
      [&] {
        // The saver makes its window in its own time, so the search is repeated, and the handle
        // found is kept for the checks below.
        return (preview = wintest::FindChildWindow(parent, "WindowsScreenSaverClass", "Preview")) != nullptr;
      },
      kPatience));
  win::RECT parentArea{}, previewArea{};
  win::GetClientRect(parent, &parentArea);
  win::GetClientRect(preview, &previewArea);
  // Client rectangles start at 0, 0, so right and bottom are the width and height.
  EXPECT_EQ(previewArea.right, parentArea.right);
  EXPECT_EQ(previewArea.bottom, parentArea.bottom);

  const win::RECT shown = wintest::ClientAreaOnScreen(parent);
  EXPECT_TRUE(wintest::PumpUntil(
      [&] {
        const auto pixels = wintest::ReadScreen(shown);
        return Compare(pixels, pixels).coloured > 100;
      },
      kPatience));
  // Destroying the parent takes the preview window with it, and the saver must then end by itself.
  win::DestroyWindow(parent);
  EXPECT_EQ(saver.WaitForExit(kPatience), 0u);
}

TEST(PreviewSaver, WithoutAWindowToShowInReturnsMinusOne) {
  for (const char* arguments : {"/p 0", "/p", "/p 4242"}) {
    SCOPED_TRACE(arguments);
    wintest::Process saver("quellix.scr", arguments, Folder());
    EXPECT_EQ(saver.WaitForExit(kPatience), kFailed);
  }
}

}  // namespace
