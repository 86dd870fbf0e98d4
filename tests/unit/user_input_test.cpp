/*
 * Feeds keys, cursor moves and clicks into the emulated platform and checks which window receives
 * them, in what order and with what parameters. Injected input waits until emu::PumpMessages
 * delivers it to the fixture's recording procedure, and InputOf then picks one window's input out
 * of messageLog. Where deliveries are counted, the log is cleared after the windows' first pump
 * and before the injection, so creation and first-paint traffic stays out. The last two tests ask
 * the platform for the cursor's position, handle and visibility directly.
 */
#include "tests/unit/user_world.h"

namespace user_test {
namespace {

using Input = World;

// Keeps the order of the log, so callers can check results by index. WM_CHAR is left out: pumping
// may turn a key into a character, which must not count as a third message for one key press.
std::vector<Logged> InputOf(HWND window) {
  std::vector<Logged> input;
  for (const Logged& logged : messageLog)
    if (logged.window == window &&
        (logged.message == WM_SETCURSOR || logged.message == WM_KEYDOWN || logged.message == WM_KEYUP ||
         logged.message == WM_SYSKEYDOWN || logged.message == WM_SYSKEYUP ||
         (logged.message >= WM_MOUSEMOVE && logged.message <= WM_MBUTTONUP)))
      input.push_back(logged);
  return input;
}

TEST_F(Input, KeysGoToTheForegroundWindowAsThePlatformPostsThem) {
  Popup("Plain", {0, 0, 10, 10});
  HWND front = Popup("Plain", {0, 0, 10, 10});
  emu::PumpMessages();
  // In lParam the low word is the repeat count, here 1. Bit 31 marks a release and bit 30 a key
  // that was down before, which makes 0xC0000001 for a release; bit 29 says Alt was held, which
  // makes it 0xE0000001. VK_MENU and VK_F10 come as WM_SYSKEY messages even without that bit.
  struct Case {
    UINT key;
    bool alt;
    UINT down, up;
    LPARAM downBits, upBits;
  } cases[] = {
      {'A', false, WM_KEYDOWN, WM_KEYUP, 1, LPARAM(0xC0000001u)},
      {'A', true, WM_SYSKEYDOWN, WM_SYSKEYUP, 0x20000001, LPARAM(0xE0000001u)},
      {VK_MENU, false, WM_SYSKEYDOWN, WM_SYSKEYUP, 1, LPARAM(0xC0000001u)},
      {VK_F10, false, WM_SYSKEYDOWN, WM_SYSKEYUP, 1, LPARAM(0xC0000001u)},
  };
  for (const Case& c : cases) {
    messageLog.clear();
    emu::InjectKey(c.key, c.alt);
    emu::PumpMessages();
    std::vector<Logged> input = InputOf(front);
    ASSERT_EQ(input.size(), 2u) << c.key;
    EXPECT_EQ(input[0].message, c.down);
    EXPECT_EQ(input[0].wParam, c.key);
    EXPECT_EQ(input[0].lParam, c.downBits);
    EXPECT_EQ(input[1].message, c.up);
    EXPECT_EQ(input[1].lParam, c.upBits);
  }
}

TEST_F(Input, TheMouseGoesToTheWindowUnderItInClientCoordinates) {
  HWND back = Popup("Plain", {0, 0, 320, 200}, WS_EX_TOPMOST);
  Popup("Plain", {0, 0, 100, 100});  // below the topmost one
  HWND child = Child("Plain", back, {50, 40, 90, 80});
  emu::PumpMessages();
  messageLog.clear();
  emu::InjectCursorMove(60, 45);
  emu::InjectButton(emu::MouseButton::left);
  emu::PumpMessages();
  std::vector<Logged> input = InputOf(child);
  // The move, the press and the release each come as a pair with WM_SETCURSOR: 3 x 2 = 6.
  ASSERT_EQ(input.size(), 6u);
  EXPECT_EQ(input[0].message, WM_SETCURSOR);  // before each mouse message
  EXPECT_EQ(input[0].lParam, LPARAM(MAKELONG(HTCLIENT, WM_MOUSEMOVE)));
  EXPECT_EQ(input[1].message, WM_MOUSEMOVE);
  // The child's corner is at (50, 40) on the screen, so (60, 45) becomes (60 - 50, 45 - 40) = (10,
  // 5).
  EXPECT_EQ(input[1].lParam, LPARAM(MAKELONG(10, 5)));
  EXPECT_EQ(input[3].message, WM_LBUTTONDOWN);
  EXPECT_EQ(input[3].wParam, MK_LBUTTON);
  EXPECT_EQ(input[5].message, WM_LBUTTONUP);
  // The button flags tell the state after the event, so a release no longer shows its own button.
  EXPECT_EQ(input[5].wParam, 0u);
  POINT cursor{};
  ASSERT_TRUE(GetCursorPos(&cursor));
  EXPECT_EQ(cursor.x, 60);
  EXPECT_EQ(cursor.y, 45);
  std::vector<Logged> parent = InputOf(back);  // asked about the cursor first, as the child's default does
  ASSERT_EQ(parent.size(), 3u);
  for (const Logged& logged : parent) EXPECT_EQ(logged.message, WM_SETCURSOR);
}

TEST_F(Input, CaptureTakesTheMouseAndDisabledWindowsGetNothing) {
  HWND left = Popup("Plain", {0, 0, 100, 100});
  HWND right = Popup("Plain", {200, 0, 300, 100});
  emu::PumpMessages();
  EXPECT_EQ(SetCapture(left), nullptr);
  messageLog.clear();
  emu::InjectCursorMove(250, 50);
  emu::InjectButton(emu::MouseButton::right);
  emu::PumpMessages();
  std::vector<Logged> captured = InputOf(left);
  ASSERT_EQ(captured.size(), 3u);  // no WM_SETCURSOR while captured
  EXPECT_EQ(captured[0].message, WM_MOUSEMOVE);
  // left begins at the screen's origin, so the point keeps its numbers although it lies outside
  // the 100 x 100 client area.
  EXPECT_EQ(captured[0].lParam, LPARAM(MAKELONG(250, 50)));
  EXPECT_EQ(captured[1].message, WM_RBUTTONDOWN);
  // While left held the capture, the middle click below would go to it instead of being routed by
  // position.
  EXPECT_TRUE(ReleaseCapture());

  EnableWindow(right, FALSE);
  messageLog.clear();
  // The cursor still rests at (250, 50), over the disabled window, and the key names that window
  // outright.
  emu::InjectButton(emu::MouseButton::middle);
  emu::InjectKey('K', false, right);
  emu::PumpMessages();
  EXPECT_TRUE(InputOf(right).empty());
  EXPECT_EQ(SetCapture(GetDesktopWindow()), nullptr);  // the corner test captures the desktop
  EXPECT_EQ(SetCapture(nullptr), GetDesktopWindow());
}

TEST_F(Input, MovesThatWaitTogetherMergeIntoTheLatest) {
  HWND window = Popup("Plain", {0, 0, 320, 200});
  emu::PumpMessages();
  messageLog.clear();
  for (int x = 1; x <= 5; ++x) emu::InjectCursorMove(x, 0);
  emu::PumpMessages();
  EXPECT_EQ(CountOf(window, WM_MOUSEMOVE), 1);
  for (int x = 6; x <= 8; ++x) {
    emu::InjectCursorMove(x, 0);
    emu::PumpMessages();
  }
  // The log is not cleared in between: one merged move from the first five, then one for each of
  // the three pumped singly.
  EXPECT_EQ(CountOf(window, WM_MOUSEMOVE), 4);
}

// A display may have to ask a server where the cursor is: messages take the
// position the platform last read instead of asking for each one.
TEST_F(Input, MessagesCarryTheCursorPositionLastRead) {
  HWND window = Popup("Plain", {0, 0, 320, 200});
  emu::PumpMessages();
  // Posts a message and takes it back at once to see the position stamped on it. The WM_USER range
  // keeps other waiting messages out of the way.
  auto postedPoint = [window] {
    PostMessageA(window, WM_USER, 0, 0);
    MSG msg{};
    EXPECT_TRUE(PeekMessageA(&msg, window, WM_USER, WM_USER, PM_REMOVE));
    return msg.pt;
  };
  emu::InjectCursorMove(60, 45);
  emu::PumpMessages();
  POINT pt = postedPoint();
  EXPECT_EQ(pt.x, 60);
  EXPECT_EQ(pt.y, 45);
  emu::SetCursorPosition(70, 50);  // moved without a word to the platform
  pt = postedPoint();
  EXPECT_EQ(pt.x, 60);
  POINT cursor{};
  ASSERT_TRUE(GetCursorPos(&cursor));  // asks
  EXPECT_EQ(cursor.x, 70);
  // The answer to GetCursorPos also becomes the last position read, so later messages carry it.
  pt = postedPoint();
  EXPECT_EQ(pt.x, 70);
  EXPECT_EQ(pt.y, 50);
}

TEST_F(Input, SetCursorReturnsThePreviousAndShowsOrHidesTheCursor) {
  EXPECT_TRUE(emu::CursorVisible());
  HCURSOR standard = SetCursor(nullptr);
  EXPECT_NE(standard, nullptr);
  EXPECT_FALSE(emu::CursorVisible());
  // Null is a cursor value like another here: it hides the cursor and is itself handed back as the
  // previous one.
  EXPECT_EQ(SetCursor(nullptr), nullptr);
  EXPECT_FALSE(emu::CursorVisible());
  EXPECT_EQ(SetCursor(standard), nullptr);
  EXPECT_TRUE(emu::CursorVisible());
}

}  // namespace
}  // namespace user_test
