// GoogleTest comes before Xlib, whose macros (None, Bool) clash with its names.
// clang-format off
#include <gtest/gtest.h>
#include "platform/emu/x11/foreign_window.h"
#include "platform/emu/x11/event_translation.h"
#include "platform/emu/x11/x_errors.h"
#include "platform/emu/x11/x_window.h"
#include "tests/x11/screen_fixture.h"
// clang-format on

namespace emu::x11 {
namespace {

const WindowIdentity kPreview{"Preview", "WindowsScreenSaverClass"};

// The base fixture's connection plays the saver and other plays the foreign program. Requests on
// two connections have no order between them, so a test syncs one side before the other side
// relies on what it did.
class ForeignWindowTest : public x11test::ScreenTest {
 protected:
  void SetUp() override { StartScreen({}); }
  Display* display() const { return connection->display(); }

  // A window of another client, as a settings program or a screen-saver host makes one.
  ::Window MakeHostWindow(int width, int height) {
    ::Window host = XCreateSimpleWindow(other, DefaultRootWindow(other), 5, 5, width, height, 0, 0, 0);
    XMapWindow(other, host);
    // Without this round trip the saver's connection could name the host before the server has
    // created it.
    XSync(other, False);
    return host;
  }
};

TEST_F(ForeignWindowTest, TheChildHasTheParentsSizeAndEndsWithIt) {
  ::Window host = MakeHostWindow(150, 100);
  auto size = ForeignClientRect(display(), host);
  ASSERT_TRUE(size);
  EXPECT_EQ(size->right, 150);
  EXPECT_EQ(size->bottom, 100);
  std::string why;
  auto child = XWindow::CreateChild(*connection, visual, host, *size, kPreview, &why);
  ASSERT_TRUE(child) << why;
  // The questions below go through other, so the child's creation must have reached the server
  // first.
  XSync(display(), False);

  ::Window rootReturn = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  ASSERT_TRUE(XQueryTree(other, child->id(), &rootReturn, &parent, &children, &count));
  // Xlib allocates the list of children and the caller frees it; it stays null when the window has
  // none.
  if (children != nullptr) XFree(children);
  EXPECT_EQ(parent, host);
  XWindowAttributes attributes{};
  ASSERT_TRUE(XGetWindowAttributes(other, child->id(), &attributes));
  EXPECT_EQ(attributes.width, 150);
  EXPECT_EQ(attributes.height, 100);
  // A window is viewable when it and all its ancestors are mapped, so this also relies on the host
  // having been mapped.
  EXPECT_EQ(attributes.map_state, IsViewable);

  // The server destroys a window's subwindows with it, so the child's id is dead after this as
  // well.
  XDestroyWindow(other, host);
  XSync(other, False);
  EventTranslator translator(display());
  auto destroyed = x11test::WaitForEvent(display(), [&](const XEvent& event) {
    XEvent copy = event;
    TranslatedEvent translated = translator.Translate(copy);
    // The report has to name the host; one that names the child does not end the wait.
    return translated.kind == TranslatedEvent::Kind::kDestroyed && translated.window == host;
  });
  EXPECT_TRUE(destroyed) << "the parent's destruction reaches the saver";

  // Requests still on their way to the child are not the saver's failure.
  child->MarkGone();
  // The child no longer exists, so the server answers this request with an error. XSync brings
  // that error in before CheckErrors looks, and MarkGone has to come before both.
  XMapWindow(display(), child->id());
  XSync(display(), False);
  CheckErrors(display());
}

TEST_F(ForeignWindowTest, AnIdThatNamesNoWindowIsRefused) {
  Pixmap pixmap = XCreatePixmap(other, DefaultRootWindow(other), 4, 4, DefaultDepth(other, 0));
  XSync(other, False);
  ::Window gone = MakeHostWindow(10, 10);
  XDestroyWindow(other, gone);
  XSync(other, False);
  // Four ways to be wrong: zero, a live id that belongs to a pixmap, the id of a window already
  // destroyed, and a number that was not handed out here.
  for (::Window id : {::Window{0}, ::Window{pixmap}, gone, ::Window{0x7FFFFFFF}}) {
    EXPECT_FALSE(ForeignClientRect(display(), id)) << std::hex << id;
    std::string why;
    EXPECT_FALSE(XWindow::CreateChild(*connection, visual, id, {0, 0, 10, 10}, kPreview, &why))
        << std::hex << id;
    EXPECT_EQ(why, "no such window");
  }
  CheckErrors(display());  // all of it was expected
}

TEST_F(ForeignWindowTest, AWindowThatCannotShowAnythingIsRefusedWithTheReason) {
  // The value mask passed with it is 0, so none of its fields is read. An input-only window must
  // have border width 0 and depth 0, hence the zeros in the call.
  XSetWindowAttributes none{};
  ::Window inputOnly =
      XCreateWindow(other, DefaultRootWindow(other), 0, 0, 50, 50, 0, 0, InputOnly, CopyFromParent, 0, &none);
  XMapWindow(other, inputOnly);
  XSync(other, False);
  std::string why;
  // An input-only window has no pixels and cannot be the parent of a window that draws, so the
  // refusal must come with its own reason, not as a missing window.
  EXPECT_FALSE(XWindow::CreateChild(*connection, visual, inputOnly, {0, 0, 50, 50}, kPreview, &why));
  EXPECT_NE(why.find("input-only"), std::string::npos) << why;
  CheckErrors(display());
}

TEST_F(ForeignWindowTest, AChildOfTheRootStaysOutOfWindowManagersHands) {
  std::string why;
  auto child =
      XWindow::CreateChild(*connection, visual, connection->root(), {0, 0, 320, 240}, kPreview, &why);
  ASSERT_TRUE(child) << why;
  XWindowAttributes attributes{};
  ASSERT_TRUE(XGetWindowAttributes(other, child->id(), &attributes));
  // With this flag the server maps the window directly, without passing the request to a window
  // manager that might frame or move it.
  EXPECT_TRUE(attributes.override_redirect);
  EXPECT_EQ(attributes.width, 320);
}

}  // namespace
}  // namespace emu::x11
