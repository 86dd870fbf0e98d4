// GoogleTest comes before Xlib, whose macros (None, Bool) clash with its names.
// clang-format off
#include <gtest/gtest.h>
#include "platform/emu/x11/event_translation.h"
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <vector>
#include "platform/emu/x11/x_window.h"
#include "tests/x11/screen_fixture.h"
// clang-format on

namespace emu::x11 {
namespace {

using Kind = TranslatedEvent::Kind;

TEST(VirtualKeys, FollowTheKeyNotTheCharacter) {
  struct Case {
    KeySym keysym;
    win::UINT key;
  } cases[] = {
      {XK_a, 'A'},
      {XK_Z, 'Z'},
      {XK_0, '0'},
      {XK_9, '9'},
      {XK_F1, 0x70},
      {XK_F10, 0x79},
      {XK_F24, 0x87},
      {XK_Return, 0x0D},
      {XK_Escape, 0x1B},
      {XK_space, 0x20},
      {XK_Left, 0x25},
      {XK_Down, 0x28},
      {XK_Shift_R, 0x10},
      {XK_Alt_L, 0x12},
      {XK_KP_3, 0x63},
      {XK_KP_Home, 0x24},
      {XK_KP_Enter, 0x0D},
      {XK_semicolon, 0xBA},
      {XK_slash, 0xBF},
      {XK_Super_L, 0x5B},
      {XK_Delete, 0x2E},
      {XK_dead_acute, kUnknownKey},
      {NoSymbol, kUnknownKey},
  };
  for (const Case& c : cases) EXPECT_EQ(VirtualKeyFromKeysym(c.keysym), c.key) << std::hex << c.keysym;
}

// Input made through XTest by another client reaches the grabbing saver window.
class InputTranslationTest : public x11test::ScreenTest {
 protected:
  void SetUp() override {
    StartScreen({});
    window = XWindow::CreateFullScreen(*connection, visual, {"Screen Saver", "InputTranslationTest"});
    translator = std::make_unique<EventTranslator>(connection->display());
    XSync(connection->display(), False);
    XSync(other, False);
    // Begin with a quiet queue: the map and exposure events are not what these tests look at.
    while (XPending(connection->display()) > 0) {
      XEvent event;
      XNextEvent(connection->display(), &event);
    }
  }
  void TearDown() override {
    window.reset();
    ScreenTest::TearDown();
  }

  // The next input message that the saver's window gets.
  TranslatedEvent NextMessage() {
    TranslatedEvent found;
    x11test::WaitForEvent(connection->display(), [&](const XEvent& event) {
      XEvent copy = event;
      found = translator->Translate(copy);
      return found.kind == Kind::kMessage;
    });
    return found;
  }
  void Key(KeySym keysym, bool down) {
    XTestFakeKeyEvent(other, XKeysymToKeycode(other, keysym), down ? True : False, CurrentTime);
    XSync(other, False);
  }

  std::unique_ptr<XWindow> window;
  std::unique_ptr<EventTranslator> translator;
};

TEST_F(InputTranslationTest, KeysArriveAsKeyDownAndWithAltAsSystemKeys) {
  constexpr win::LPARAM kAltBit = win::LPARAM{1} << 29;
  Key(XK_a, true);
  TranslatedEvent plain = NextMessage();
  EXPECT_EQ(plain.message, win::WM_KEYDOWN);
  EXPECT_EQ(plain.wParam, win::WPARAM{'A'});
  EXPECT_EQ(plain.window, window->id());
  EXPECT_EQ(plain.lParam & 0xFFFF, 1) << "repeat count";
  EXPECT_EQ(plain.lParam & kAltBit, 0);
  Key(XK_a, false);

  Key(XK_Alt_L, true);
  TranslatedEvent alt = NextMessage();
  EXPECT_EQ(alt.message, win::WM_SYSKEYDOWN);
  EXPECT_EQ(alt.wParam, win::WPARAM{win::VK_MENU});
  Key(XK_x, true);
  TranslatedEvent altX = NextMessage();
  EXPECT_EQ(altX.message, win::WM_SYSKEYDOWN);
  EXPECT_EQ(altX.wParam, win::WPARAM{'X'});
  EXPECT_NE(altX.lParam & kAltBit, 0);
  Key(XK_x, false);
  Key(XK_Alt_L, false);

  Key(XK_Escape, true);
  TranslatedEvent escape = NextMessage();
  EXPECT_EQ(escape.message, win::WM_KEYDOWN) << "Alt is no longer held";
  EXPECT_EQ(escape.wParam, win::WPARAM{win::VK_ESCAPE});
  Key(XK_Escape, false);
}

TEST_F(InputTranslationTest, TheThreeButtonsArriveAsTheirButtonDownMessages) {
  XTestFakeMotionEvent(other, 0, 30, 40, CurrentTime);
  XSync(other, False);
  ASSERT_EQ(NextMessage().message, win::WM_MOUSEMOVE);
  struct Case {
    unsigned button;
    win::UINT message;
  } cases[] = {{1, win::WM_LBUTTONDOWN}, {2, win::WM_MBUTTONDOWN}, {3, win::WM_RBUTTONDOWN}};
  for (const Case& c : cases) {
    XTestFakeButtonEvent(other, c.button, True, CurrentTime);
    XTestFakeButtonEvent(other, c.button, False, CurrentTime);
    XSync(other, False);
    TranslatedEvent click = NextMessage();
    EXPECT_EQ(click.message, c.message) << "button " << c.button;
    EXPECT_EQ(click.lParam, win::LPARAM(win::MAKELONG(30, 40)));
  }
}

TEST_F(InputTranslationTest, MotionArrivesWithThePointersPosition) {
  XTestFakeMotionEvent(other, 0, 100, 50, CurrentTime);
  XSync(other, False);
  TranslatedEvent move = NextMessage();
  EXPECT_EQ(move.message, win::WM_MOUSEMOVE);
  EXPECT_EQ(win::LOWORD(move.lParam), 100);
  EXPECT_EQ(win::HIWORD(move.lParam), 50);
  win::POINT pointer = connection->PointerPosition();
  EXPECT_EQ(pointer.x, 100);
  EXPECT_EQ(pointer.y, 50);
}

TEST_F(InputTranslationTest, AnExposureBecomesOneAreaToInvalidate) {
  // A window that comes and goes over part of the saver exposes that part.
  ::Window cover = x11test::MapCoveringWindow(other, 20, 30, 60, 40);
  XUnmapWindow(other, cover);
  XSync(other, False);
  TranslatedEvent exposed;
  x11test::WaitForEvent(connection->display(), [&](const XEvent& event) {
    XEvent copy = event;
    exposed = translator->Translate(copy);
    return exposed.kind == Kind::kInvalidate;
  });
  ASSERT_EQ(exposed.kind, Kind::kInvalidate);
  EXPECT_EQ(exposed.window, window->id());
  EXPECT_LE(exposed.area.left, 20);
  EXPECT_LE(exposed.area.top, 30);
  EXPECT_GE(exposed.area.right, 80);
  EXPECT_GE(exposed.area.bottom, 70);
}

}  // namespace
}  // namespace emu::x11
