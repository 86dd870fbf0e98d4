/*
 * Drives the host's default window procedure with mouse, key, cursor and other messages, and
 * checks which of them end the saver. Each test opens the gate window with the password switched
 * off, so a close request needs no prompt and IsOpen shows the outcome directly. Open puts both
 * the cursor and the reference point at (100, 100), and movements are measured from there.
 */
#include <gtest/gtest.h>

#include "tests/unit/host_gate_window.h"

using namespace win;

using DefaultHandlingTest = GateWindowTest;

TEST_F(DefaultHandlingTest, AMovementOfMoreThanFourPixelsEndsTheSaver) {
  struct Case {
    int dx, dy;
    bool closes;
  };
  // The distance is |dx| + |dy|: 3 + 1 = 4 stays open and 3 + 2 = 5 closes, although neither axis
  // alone moved more than 3.
  const Case cases[] = {{3, 1, false}, {3, 2, true},  {-3, -1, false}, {-3, -2, true},
                        {0, 4, false}, {0, -5, true}, {4, 0, false},   {5, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    // A case may have destroyed the window, so each one starts from a new world and a new window.
    TearDown();
    SetUp();
    Open(0);
    MoveTo(100 + c.dx, 100 + c.dy);
    EXPECT_EQ(IsOpen(), !c.closes);
  }
}

TEST_F(DefaultHandlingTest, SmallMovementsAddUpFromTheReferencePoint) {
  Open(0);
  for (int step = 1; step <= 4; ++step) {
    MoveTo(100 + step, 100);
    ASSERT_TRUE(IsOpen()) << "after " << step << " pixels";
  }
  MoveTo(105, 100);
  EXPECT_FALSE(IsOpen());
}

TEST_F(DefaultHandlingTest, TheCursorPositionCountsNotTheMessagesCoordinates) {
  Open(0);
  PostMessageA(window, WM_MOUSEMOVE, 0, MAKELONG(600, 400));
  emu::PumpMessages();
  EXPECT_TRUE(IsOpen());
}

TEST_F(DefaultHandlingTest, KeysAndButtonsEndTheSaver) {
  const std::function<void(HWND)> inputs[] = {
      [](HWND w) { emu::InjectKey('A', false, w); },
      [](HWND w) { emu::InjectKey('A', true, w); },  // WM_SYSKEYDOWN
      [](HWND w) { emu::InjectButton(emu::MouseButton::left, w); },
      [](HWND w) { emu::InjectButton(emu::MouseButton::right, w); },
      [](HWND w) { emu::InjectButton(emu::MouseButton::middle, w); },
  };
  int index = 0;
  for (const auto& input : inputs) {
    SCOPED_TRACE(index++);
    TearDown();
    SetUp();
    Open(0);
    input(window);
    emu::PumpMessages();
    EXPECT_FALSE(IsOpen());
  }
}

TEST_F(DefaultHandlingTest, TheCursorStaysHiddenInTheFullScreenSaver) {
  Open(0);
  EXPECT_FALSE(emu::CursorVisible()) << "hidden when the window was shown";
  // Shows a cursor again, so that the check below proves WM_SETCURSOR hid it. The answer 1 means
  // the message was handled.
  SetCursor(emu::ArrowCursor());
  EXPECT_EQ(SendMessageA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELONG(HTCLIENT, 0)), 1);
  EXPECT_FALSE(emu::CursorVisible());
}

TEST_F(DefaultHandlingTest, ThePreviewIgnoresInputAndNeverHidesTheCursor) {
  // Set before Open, because showing the window is already enough to hide the cursor.
  isPreview = true;
  Open(0);
  SendMessageA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELONG(HTCLIENT, 0));
  emu::InjectKey('A', false, window);
  emu::InjectButton(emu::MouseButton::left, window);
  emu::PumpMessages();
  MoveTo(400, 400);
  EXPECT_TRUE(IsOpen());
  EXPECT_TRUE(emu::CursorVisible());
}

TEST_F(DefaultHandlingTest, OtherMessagesReachThePlatformDefaultAndDoNotEndTheSaver) {
  Open(0);
  SendMessageA(window, WM_ACTIVATE, WA_INACTIVE, 0);
  SendMessageA(window, WM_ACTIVATEAPP, FALSE, 0);
  emu::InjectKeyEvent('A', false, false, window);  // a release alone
  emu::PumpMessages();
  EXPECT_TRUE(IsOpen());
  char title[32] = {};
  EXPECT_EQ(SendMessageA(window, WM_GETTEXT, sizeof title, reinterpret_cast<LPARAM>(title)), 12);
  EXPECT_STREQ(title, "Screen Saver");
}

TEST_F(DefaultHandlingTest, OnceClosingIsAllowedEverythingGetsThePlatformDefault) {
  Open(0);
  closeAllowed = 1;
  SetCursor(emu::ArrowCursor());
  // With closeAllowed still 0 the same message is answered 1 and hides the cursor.
  EXPECT_EQ(SendMessageA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELONG(HTCLIENT, 0)), 0);
  EXPECT_TRUE(emu::CursorVisible());
  EXPECT_EQ(SendMessageA(window, kVerifyRequest, 0, 0), 0);
}
