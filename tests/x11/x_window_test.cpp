// GoogleTest comes before Xlib, whose macros (None, Bool) clash with its names.
// clang-format off
#include <gtest/gtest.h>
#include "platform/emu/x11/x_window.h"
#include <X11/extensions/Xfixes.h>
#include <thread>
#include "platform/emu/x11/event_translation.h"
#include "platform/emu/x11/foreign_window.h"
#include "tests/x11/screen_fixture.h"
// clang-format on

namespace emu::x11 {
namespace {

// Title first, class second; WindowHasIdentity below takes them the other way round.
const WindowIdentity kSaver{"Screen Saver", "WindowsScreenSaverClass"};

// The window under test is created through connection, while other is a second client that looks
// at it from outside, so the checks see what the server holds and not what XWindow believes.
class FullScreenWindowTest : public x11test::ScreenTest {
 protected:
  void SetUp() override { StartScreen({}); }
  Display* display() const { return connection->display(); }
};

TEST_F(FullScreenWindowTest, CoversTheScreenAboveOthersWithKeyboardAndPointerGrabbed) {
  auto window = XWindow::CreateFullScreen(*connection, visual, kSaver);
  XWindowAttributes attributes{};
  ASSERT_TRUE(XGetWindowAttributes(other, window->id(), &attributes));
  EXPECT_EQ(attributes.x, 0);
  EXPECT_EQ(attributes.y, 0);
  EXPECT_EQ(attributes.width, 320);
  EXPECT_EQ(attributes.height, 240);
  // With override_redirect set, a window manager neither frames nor moves the window, nor
  // intercepts its mapping.
  EXPECT_TRUE(attributes.override_redirect);
  EXPECT_EQ(attributes.map_state, IsViewable);

  EXPECT_TRUE(window->keyboardGrabbed());
  EXPECT_TRUE(window->pointerGrabbed());
  ::Window root = DefaultRootWindow(other);
  // The server lets one client at a time hold a grab, so AlreadyGrabbed confirms the two flags
  // above from the server's side.
  EXPECT_EQ(XGrabKeyboard(other, root, True, GrabModeAsync, GrabModeAsync, CurrentTime), AlreadyGrabbed);
  EXPECT_EQ(XGrabPointer(other, root, True, 0, GrabModeAsync, GrabModeAsync, None, None, CurrentTime),
            AlreadyGrabbed);
}

TEST_F(FullScreenWindowTest, CarriesItsClassAndTitleForOtherClients) {
  auto window = XWindow::CreateFullScreen(*connection, visual, kSaver);
  ::Window id = window->id();
  EXPECT_TRUE(WindowHasIdentity(other, id, "WindowsScreenSaverClass", "Screen Saver"));
  // A null class is not compared, so the title alone decides.
  EXPECT_TRUE(WindowHasIdentity(other, id, nullptr, "Screen Saver"));
  EXPECT_FALSE(WindowHasIdentity(other, id, "WindowsScreenSaverClass", "Preview"));
  window.reset();
  XSync(display(), False);  // the destruction has reached the server
  EXPECT_FALSE(WindowHasIdentity(other, id, "WindowsScreenSaverClass", "Screen Saver"));
}

TEST_F(FullScreenWindowTest, RunsWithoutTheGrabThatAnotherClientKeeps) {
  ::Window root = DefaultRootWindow(other);
  ASSERT_EQ(XGrabKeyboard(other, root, True, GrabModeAsync, GrabModeAsync, CurrentTime), GrabSuccess);
  XSync(other, False);
  // The other client keeps the keyboard for the whole test, so creation has to give up on it; 200
  // ms keeps that short. The pointer is a separate grab and is still taken.
  auto window = XWindow::CreateFullScreen(*connection, visual, kSaver, std::chrono::milliseconds(200));
  EXPECT_FALSE(window->keyboardGrabbed());
  EXPECT_TRUE(window->pointerGrabbed());
  XWindowAttributes attributes{};
  ASSERT_TRUE(XGetWindowAttributes(other, window->id(), &attributes));
  EXPECT_EQ(attributes.map_state, IsViewable);
}

TEST_F(FullScreenWindowTest, TakesTheGrabOnceAnotherClientGivesItUp) {
  Display* holder = server->Connect();
  ::Window root = DefaultRootWindow(holder);
  ASSERT_EQ(XGrabKeyboard(holder, root, True, GrabModeAsync, GrabModeAsync, CurrentTime), GrabSuccess);
  XSync(holder, False);
  // The thread has holder to itself until the join, so no Display is used by two threads at once.
  // Closing holder before the join would pull it away from the thread's calls.
  std::thread release([holder] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // a menu that closes soon
    XUngrabKeyboard(holder, CurrentTime);
    XSync(holder, False);
  });
  auto window = XWindow::CreateFullScreen(*connection, visual, kSaver, x11test::kPatience);
  release.join();
  XCloseDisplay(holder);
  EXPECT_TRUE(window->keyboardGrabbed());
}

TEST_F(FullScreenWindowTest, SaysWhenCoveredSoThatItCanRiseAgain) {
  auto window = XWindow::CreateFullScreen(*connection, visual, kSaver);
  EventTranslator translator(display());
  // The covering window hides only a 50 x 50 corner region of the saver, so partial covering must
  // already be reported.
  x11test::MapCoveringWindow(other, 10, 10, 50, 50);
  auto obscured = x11test::WaitForEvent(display(), [&](const XEvent& event) {
    // The matcher receives a const event, so Translate works on a copy.
    XEvent copy = event;
    return translator.Translate(copy).kind == TranslatedEvent::Kind::kObscured &&
           event.xany.window == window->id();
  });
  ASSERT_TRUE(obscured);
  window->Raise();
  // Requests of two clients have no order between them. Without this round trip, the query through
  // other could reach the server before the raise does.
  XSync(display(), False);
  ::Window rootReturn = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  ASSERT_TRUE(XQueryTree(other, DefaultRootWindow(other), &rootReturn, &parent, &children, &count));
  ASSERT_GT(count, 0u);
  // XQueryTree lists children from bottom to top, so the last one is the topmost.
  EXPECT_EQ(children[count - 1], window->id()) << "the saver is the topmost window again";
  XFree(children);
}

// True when every pixel of the cursor on screen is transparent.
bool CursorIsBlank(Display* display) {
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (image == nullptr) return false;
  bool blank = true;
  // Each pixel holds ARGB in its low 32 bits, so the shift leaves alpha: 0x00FFFFFF gives 0 and
  // counts as transparent, 0xFF000000 gives 255 and does not.
  for (int i = 0; i < image->width * image->height; ++i) blank = blank && (image->pixels[i] >> 24) == 0;
  XFree(image);
  return blank;
}

TEST_F(FullScreenWindowTest, HidesTheCursorWithABlankOneAndShowsItAgain) {
  auto window = XWindow::CreateFullScreen(*connection, visual, kSaver);
  window->ShowCursor(false);
  EXPECT_TRUE(x11test::WaitUntil([&] { return CursorIsBlank(other); }));
  window->ShowCursor(true);
  EXPECT_TRUE(x11test::WaitUntil([&] { return !CursorIsBlank(other); }));
}

}  // namespace
}  // namespace emu::x11
