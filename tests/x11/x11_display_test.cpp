// GoogleTest comes before Xlib, whose macros (None, Bool) clash with its names.
// clang-format off
#include <gtest/gtest.h>
#include "platform/emu/x11/x11_display.h"
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <unistd.h>
#include <vector>
#include "platform/emu/kernel/termination_signals.h"
#include "platform/emu/testing.h"
#include "platform/emu/user/window_table.h"
#include "tests/x11/screen_fixture.h"
// clang-format on

namespace emu::x11 {
namespace {

// RecordingProc fills this and the fixture's helpers read it. It is global because a window
// procedure gets no pointer to the fixture; SetUp clears it, so that no test counts the messages
// of the one before.
std::vector<win::MSG> received;

// Records before it passes the message on, so a message that the default handling itself sends
// lands after the one that caused it.
win::LRESULT CALLBACK RecordingProc(win::HWND window, win::UINT message, win::WPARAM wParam,
                                    win::LPARAM lParam) {
  received.push_back({window, message, wParam, lParam, 0, {}});
  return win::DefWindowProcA(window, message, wParam, lParam);
}

// The whole emulated platform on an X server: windows made with the
// platform's calls become X windows, and X input comes back as messages.
class X11DisplayTest : public ::testing::Test {
 protected:
  // The order matters: ResetWorld puts the headless display back, so it has to run before
  // UseDisplay installs the X one, and the class is registered only after it.
  void SetUp() override {
    server = std::make_unique<x11test::Xvfb>(320, 240, 24);
    ASSERT_FALSE(server->name().empty());
    ResetWorld();
    UseRealClock();
    std::string error;
    // Presenters() is virtual and called here rather than in a constructor, so a derived fixture's
    // choice takes effect.
    auto opened = X11Display::Open(server->name().c_str(), &error, Presenters());
    ASSERT_TRUE(opened) << error;
    // Ownership moves to the platform on the next line; this plain pointer stays good until
    // ResetWorld closes the display in TearDown.
    display = opened.get();
    UseDisplay(std::move(opened));
    // A second connection, which plays the other client: it looks at the screen, sends input and
    // changes windows from outside.
    other = server->Connect();
    received.clear();
    win::WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = RecordingProc;
    // The default erase paints with this brush, which is why undrawn parts of a window are
    // expected to be black.
    windowClass.hbrBackground = static_cast<win::HBRUSH>(win::GetStockObject(win::BLACK_BRUSH));
    windowClass.lpszClassName = "WindowsScreenSaverClass";
    ASSERT_TRUE(win::RegisterClassA(&windowClass));
  }
  virtual PresenterOptions Presenters() const { return {}; }
  // Both connections close while the server still runs, so the server goes last. The second one is
  // null when SetUp stopped at an assertion before connecting.
  void TearDown() override {
    ResetWorld();  // back to the headless display: the X one closes
    if (other != nullptr) XCloseDisplay(other);
    server.reset();
  }

  win::HWND MakeSaverWindow() {
    return win::CreateWindowExA(win::WS_EX_TOPMOST, "WindowsScreenSaverClass", "Screen Saver",
                                win::WS_POPUP | win::WS_VISIBLE, 0, 0,
                                win::GetSystemMetrics(win::SM_CXSCREEN),
                                win::GetSystemMetrics(win::SM_CYSCREEN), nullptr, nullptr, nullptr, nullptr);
  }
  // Pumps the platform's messages until one that matches has come.
  bool WaitForMessage(win::UINT message, win::HWND window) {
    // Searches all that was recorded since SetUp, not only what comes from now on, so a message
    // that has already arrived ends the wait at once.
    return x11test::WaitUntil([&] {
      PumpMessages();
      for (const win::MSG& msg : received) {
        if (msg.message == message && msg.hwnd == window) return true;
      }
      return false;
    });
  }
  int Count(win::UINT message) const {
    int count = 0;
    for (const win::MSG& msg : received) count += msg.message == message;
    return count;
  }
  // Reads the root window over the second connection, which gives what the screen shows, windows
  // included. The point must lie on the screen, since XGetImage fails outside it and the result is
  // used unchecked.
  unsigned long ScreenPixel(int x, int y) {
    XImage* image = XGetImage(other, DefaultRootWindow(other), x, y, 1, 1, AllPlanes, ZPixmap);
    unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return pixel;
  }

  std::unique_ptr<x11test::Xvfb> server;
  X11Display* display = nullptr;
  ::Display* other = nullptr;
};

TEST_F(X11DisplayTest, TheSaverWindowCoversTheXScreenAndShowsWhatIsDrawn) {
  EXPECT_EQ(win::GetSystemMetrics(win::SM_CXSCREEN), 320);
  EXPECT_EQ(win::GetSystemMetrics(win::SM_CYSCREEN), 240);
  win::HWND window = MakeSaverWindow();
  ASSERT_NE(window, nullptr);
  ::Window xWindow = display->XWindowOf(ToId(window));
  XWindowAttributes attributes{};
  ASSERT_TRUE(XGetWindowAttributes(other, xWindow, &attributes));
  EXPECT_EQ(attributes.width, 320);
  // With this flag a window manager leaves the window's place and size alone.
  EXPECT_TRUE(attributes.override_redirect);

  win::HDC dc = win::GetDC(window);
  win::PatBlt(dc, 10, 10, 20, 20, win::WHITENESS);
  win::ReleaseDC(window, dc);
  // The square covers 10 to 29 both ways, so (15, 15) lies in it and (40, 40) shows the erased
  // background.
  EXPECT_TRUE(x11test::WaitUntil([&] {
    PumpMessages();
    return ScreenPixel(15, 15) == 0xFFFFFF && ScreenPixel(40, 40) == 0;
  })) << "white square on black";
}

// A saver draws all the time; showing it more than 30 times a second would
// only cost work. Drawn without pause for a second, it is still shown often.
TEST_F(X11DisplayTest, ContinuousDrawingIsShownAtMostThirtyTimesASecond) {
  win::HWND window = MakeSaverWindow();
  // The window's first showing is waited for, so that it does not count among those measured
  // below.
  ASSERT_TRUE(x11test::WaitUntil([] {
    PumpMessages();
    return PresentationCount() > 0;
  }));
  const int before = PresentationCount();
  const win::DWORD start = win::GetTickCount();
  win::HDC dc = win::GetDC(window);
  // The difference is unsigned, so it stays right when the tick count wraps: from 0xFFFFFF00 to
  // 0x10 is 272 ms.
  for (int i = 0; win::GetTickCount() - start < 1000; ++i) {
    // The colour alternates so that each pass really changes the picture.
    win::PatBlt(dc, 0, 0, 20, 20, i % 2 ? win::WHITENESS : win::BLACKNESS);
    PumpMessages();
    usleep(1000);
  }
  win::ReleaseDC(window, dc);
  const int shown = PresentationCount() - before;
  // Thirty intervals have thirty-one ends: with a frame at 0 ms and one every 33.3 ms, the one at
  // 1000 ms is the 31st.
  EXPECT_LE(shown, 31);
  EXPECT_GE(shown, 5);
}

TEST_F(X11DisplayTest, XInputArrivesAsTheSaverWindowsMessages) {
  win::HWND window = MakeSaverWindow();
  XTestFakeKeyEvent(other, XKeysymToKeycode(other, XK_q), True, CurrentTime);
  XTestFakeKeyEvent(other, XKeysymToKeycode(other, XK_q), False, CurrentTime);
  // The window starts at the screen's origin, so these screen coordinates are also the client
  // coordinates that WM_MOUSEMOVE carries.
  XTestFakeMotionEvent(other, 0, 70, 30, CurrentTime);
  XTestFakeButtonEvent(other, 3, True, CurrentTime);
  XSync(other, False);
  // The button press was sent last, so once it is here the earlier input has been recorded too.
  ASSERT_TRUE(WaitForMessage(win::WM_RBUTTONDOWN, window));
  std::vector<win::UINT> input;
  for (const win::MSG& msg : received) {
    if (msg.message == win::WM_KEYDOWN) {
      // WM_KEYDOWN carries a virtual key code, which for a letter is its capital, whether or not
      // Shift is down.
      EXPECT_EQ(msg.wParam, win::WPARAM{'Q'});
    }
    if (msg.message == win::WM_MOUSEMOVE) {
      // The x is in the low word and the y in the high one: 30 * 65536 + 70 = 1966150.
      EXPECT_EQ(msg.lParam, win::LPARAM(win::MAKELONG(70, 30)));
    }
    // Leaves out creation, painting and the like. The range also spans WM_TIMER and WM_COMMAND, so
    // one of those would make the comparison fail.
    if (msg.message >= win::WM_KEYDOWN && msg.message <= win::WM_MBUTTONUP) input.push_back(msg.message);
  }
  // Equality checks the order and that nothing came twice. The button is never released, so no
  // WM_RBUTTONUP belongs here.
  std::vector<win::UINT> expected = {win::WM_KEYDOWN, win::WM_CHAR, win::WM_KEYUP, win::WM_MOUSEMOVE,
                                     win::WM_RBUTTONDOWN};
  EXPECT_EQ(input, expected);
  win::POINT cursor{};
  ASSERT_TRUE(win::GetCursorPos(&cursor));
  EXPECT_EQ(cursor.x, 70);
  EXPECT_EQ(cursor.y, 30);
}

TEST_F(X11DisplayTest, AnUncoveredSaverIsErasedAgainButMappingItIsNotAnExposure) {
  win::HWND window = MakeSaverWindow();
  XSync(display->xDisplay(), False);  // the exposure of the mapping has arrived
  PumpMessages();
  EXPECT_EQ(Count(win::WM_ERASEBKGND), 1) << "only the platform's own erase when shown";
  ::Window cover = x11test::MapCoveringWindow(other, 0, 0, 50, 50);
  XUnmapWindow(other, cover);
  XSync(other, False);
  EXPECT_TRUE(x11test::WaitUntil([&] {
    PumpMessages();
    // Exactly two: a pump that erased twice would step from 1 to 3, and the wait would run out.
    return Count(win::WM_ERASEBKGND) == 2;
  }));
  (void)window;
}

TEST_F(X11DisplayTest, APreviewLivesInAForeignWindowAndEndsWithIt) {
  ::Window host = XCreateSimpleWindow(other, DefaultRootWindow(other), 30, 20, 160, 120, 0, 0, 0);
  XMapWindow(other, host);
  XSync(other, False);
  // The X window's id itself serves as the handle, though the platform did not create that window.
  auto parent = reinterpret_cast<win::HWND>(static_cast<win::UINT_PTR>(host));
  ASSERT_TRUE(win::IsWindow(parent));
  win::RECT client{};
  ASSERT_TRUE(win::GetClientRect(parent, &client));
  EXPECT_EQ(client.right, 160);
  EXPECT_EQ(client.bottom, 120);
  win::HWND preview =
      win::CreateWindowExA(0, "WindowsScreenSaverClass", "Preview", win::WS_CHILD | win::WS_VISIBLE, 0, 0,
                           client.right, client.bottom, parent, nullptr, nullptr, nullptr);
  ASSERT_NE(preview, nullptr);
  ::Window child = display->XWindowOf(ToId(preview));
  ::Window rootReturn = 0, parentReturn = 0, *children = nullptr;
  unsigned int count = 0;
  ASSERT_TRUE(XQueryTree(other, child, &rootReturn, &parentReturn, &children, &count));
  if (children != nullptr) XFree(children);
  // Asked of the server, so the preview is a real X child of the host and not just placed over it.
  EXPECT_EQ(parentReturn, host);

  // The server destroys the preview's X window along with the host, so the platform hears of it
  // only afterwards and still has to deliver WM_DESTROY.
  XDestroyWindow(other, host);
  XSync(other, False);
  EXPECT_TRUE(WaitForMessage(win::WM_DESTROY, preview));
  EXPECT_FALSE(win::IsWindow(preview));
  EXPECT_FALSE(win::IsWindow(parent));
}

TEST_F(X11DisplayTest, SigtermDestroysTheWindowSoThatTheRunEndsCleanly) {
  // Must come before raise: by default SIGTERM would end the test program itself.
  HandleTerminationSignals();
  win::HWND window = MakeSaverWindow();
  ASSERT_EQ(raise(SIGTERM), 0);
  EXPECT_TRUE(WaitForMessage(win::WM_DESTROY, window));
  EXPECT_FALSE(win::IsWindow(window));
}

TEST_F(X11DisplayTest, SigusrOneErasesTheWindowsAgain) {
  HandleRenewalSignal();
  MakeSaverWindow();
  XSync(display->xDisplay(), False);
  PumpMessages();
  ASSERT_EQ(Count(win::WM_ERASEBKGND), 1);
  // raise returns only after the handler has run, but the erase is looked for while messages are
  // pumped.
  ASSERT_EQ(raise(SIGUSR1), 0);
  EXPECT_TRUE(x11test::WaitUntil([&] {
    PumpMessages();
    return Count(win::WM_ERASEBKGND) == 2;
  }));
}

// What runs elsewhere is told by the selection that a saver owns (checked in
// the saver's own tests across processes); a window's class and title alone,
// which any client may copy, are never taken for a saver.
TEST_F(X11DisplayTest, NeitherOurOwnSaverNorALookAlikeIsForeign) {
  MakeSaverWindow();
  EXPECT_EQ(display->FindForeignWindow("WindowsScreenSaverClass", "Screen Saver"), 0u);
  ::Window theirs = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 10, 10, 0, 0, 0);
  XStoreName(other, theirs, "Screen Saver");
  // XClassHint has non-const members, hence the casts; XSetClassHint only reads the strings.
  XClassHint hint{const_cast<char*>("quellix"), const_cast<char*>("WindowsScreenSaverClass")};
  XSetClassHint(other, theirs, &hint);
  XMapWindow(other, theirs);
  XSync(other, False);
  EXPECT_EQ(display->FindForeignWindow("WindowsScreenSaverClass", "Screen Saver"), 0u);
  EXPECT_EQ(display->FindForeignWindow(nullptr, "Screen Saver"), 0u);
}

TEST_F(X11DisplayTest, UnsetOnXvfbTheSoftwarePresenterServes) {
  MakeSaverWindow();
  EXPECT_FALSE(display->PresentsOnGl()) << "Mesa's renderer on Xvfb runs on the CPU: no GL";
}

// The GL ES presenter, forced on Xvfb's software renderer.
class GlX11DisplayTest : public X11DisplayTest {
 protected:
  // SetUp asks for this, so the base fixture's whole setup is reused with GL requested.
  PresenterOptions Presenters() const override { return {PresenterRequest::kGl, false}; }
  // Draws a white square and waits until the screen shows it.
  bool Shows(win::HWND window, int x, int y) {
    win::HDC dc = win::GetDC(window);
    win::PatBlt(dc, x, y, 10, 10, win::WHITENESS);
    win::ReleaseDC(window, dc);
    // Looks at the middle of the square. Callers must pick a place that is not yet white, or the
    // wait succeeds without the new drawing having been shown.
    return x11test::WaitUntil([&] {
      PumpMessages();
      return ScreenPixel(x + 5, y + 5) == 0xFFFFFF;
    });
  }
};

// Its window's size is the GL surface's: a window resized by someone else is
// shown by the software presenter from then on.
TEST_F(GlX11DisplayTest, AWindowResizedUnderItIsShownInSoftwareFromTheNextFrame) {
  win::HWND window = MakeSaverWindow();
  ASSERT_TRUE(Shows(window, 10, 10));
  EXPECT_TRUE(display->PresentsOnGl());
  // The squares drawn later, at (100, 100) and (40, 40), still fit in 200 by 150.
  XResizeWindow(other, display->XWindowOf(ToId(window)), 200, 150);
  XSync(other, False);
  win::HDC dc = win::GetDC(window);
  int frame = 0;
  EXPECT_TRUE(x11test::WaitUntil([&] {
    // Drawing goes on inside the wait because the change of presenter comes with a frame, and the
    // alternating colour keeps giving it something new.
    win::PatBlt(dc, 100, 100, 10, 10, ++frame % 2 ? win::WHITENESS : win::BLACKNESS);
    PumpMessages();
    return !display->PresentsOnGl();
  })) << "the software presenter took over";
  win::ReleaseDC(window, dc);
  EXPECT_TRUE(Shows(window, 40, 40));
}

TEST_F(GlX11DisplayTest, AWindowUnmappedUnderItGoesOnOnceMappedAgain) {
  win::HWND window = MakeSaverWindow();
  ASSERT_TRUE(Shows(window, 10, 10));
  ::Window xWindow = display->XWindowOf(ToId(window));
  XUnmapWindow(other, xWindow);
  XSync(other, False);
  // Taken after the unmapping, so the wait below needs a frame presented while the window is off
  // the screen.
  int shown = PresentationCount();
  win::HDC dc = win::GetDC(window);
  win::PatBlt(dc, 40, 40, 10, 10, win::WHITENESS);
  win::ReleaseDC(window, dc);
  EXPECT_TRUE(x11test::WaitUntil([&] {
    PumpMessages();
    return PresentationCount() > shown;
  }));
  // Taken before the window is mapped again, so that only an erase caused by the mapping ends the
  // wait.
  int erased = Count(win::WM_ERASEBKGND);
  XMapRaised(other, xWindow);
  XSync(other, False);
  EXPECT_TRUE(x11test::WaitUntil([&] {
    PumpMessages();
    return Count(win::WM_ERASEBKGND) > erased;
  })) << "mapped again, it was exposed";
  EXPECT_TRUE(Shows(window, 60, 60));
  EXPECT_TRUE(display->PresentsOnGl()) << "still on GL";
}

}  // namespace
}  // namespace emu::x11
