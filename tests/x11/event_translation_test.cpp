// GoogleTest comes before Xlib, whose macros (None, Bool) clash with its names.
// clang-format off
#include <gtest/gtest.h>
#include "platform/emu/x11/event_translation.h"
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include "platform/emu/x11/x_window.h"
#include "tests/x11/screen_fixture.h"
// clang-format on

namespace emu::x11 {
namespace {

using Kind = TranslatedEvent::Kind;

// The expected values are virtual-key codes, which name the key and not what it types: XK_a and
// XK_Z both give the capital's code, and the right Shift gives the plain Shift code 0x10. Function
// keys count up from F1, so F10 is 0x70 + 9 = 0x79 and F24 is 0x70 + 23 = 0x87. On the keypad the
// keysym decides: XK_KP_3 is a digit (0x60 + 3), while XK_KP_Home gives the code of Home.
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
    // The window belongs to the saver's connection, while the tests send their input through
    // other, so each event travels through the server as it would from a second client.
    window = XWindow::CreateFullScreen(*connection, visual, {"Screen Saver", "InputTranslationTest"});
    translator = std::make_unique<EventTranslator>(connection->display());
    // The round trip makes the server finish creating and mapping the window, so the events this
    // causes are already queued when the loop below drains them.
    XSync(connection->display(), False);
    XSync(other, False);
    // Begin with a quiet queue: the map and exposure events are not what these tests look at.
    while (XPending(connection->display()) > 0) {
      XEvent event;
      XNextEvent(connection->display(), &event);
    }
  }
  // The window was made on the base fixture's connection, so it is released before the base class
  // tears down.
  void TearDown() override {
    window.reset();
    ScreenTest::TearDown();
  }

  // The next input event that the saver's window gets.
  TranslatedEvent NextInput() {
    // Each event translated overwrites this, so it ends up holding the one that stopped the wait.
    // Window events in between are skipped without failing a test.
    TranslatedEvent found;
    x11test::WaitForEvent(connection->display(), [&](const XEvent& event) {
      XEvent copy = event;
      found = translator->Translate(copy);
      return found.kind == Kind::kKey || found.kind == Kind::kButton || found.kind == Kind::kMotion;
    });
    return found;
  }
  void Key(KeySym keysym, bool down) {
    // The keysym is turned into a keycode and nothing more: no Shift is added, so XK_a and XK_A
    // would press the same key.
    XTestFakeKeyEvent(other, XKeysymToKeycode(other, keysym), down ? True : False, CurrentTime);
    XSync(other, False);
  }

  std::unique_ptr<XWindow> window;
  std::unique_ptr<EventTranslator> translator;
};

TEST_F(InputTranslationTest, KeysArriveWithTheirCodeAndTheAltState) {
  struct Step {
    KeySym keysym;
    bool down;
    win::UINT key;
    bool alt;
  } steps[] = {
      {XK_a, true, 'A', false},
      {XK_a, false, 'A', false},
      {XK_Alt_L, true, win::VK_MENU, false},  // Alt is not yet held when it goes down
      {XK_x, true, 'X', true},
      {XK_x, false, 'X', true},
      {XK_Alt_L, false, win::VK_MENU, true},
      {XK_Escape, true, win::VK_ESCAPE, false},
      {XK_Escape, false, win::VK_ESCAPE, false},
  };
  // Each step is sent and read before the next. X reports the modifiers as they were just before
  // an event, so the press of Alt says false and its release says true; the Escape steps then show
  // that the state does not stick.
  for (const Step& step : steps) {
    Key(step.keysym, step.down);
    TranslatedEvent key = NextInput();
    EXPECT_EQ(key.kind, Kind::kKey) << std::hex << step.keysym;
    EXPECT_EQ(key.virtualKey, step.key) << std::hex << step.keysym;
    EXPECT_EQ(key.down, step.down) << std::hex << step.keysym;
    EXPECT_EQ(key.alt, step.alt) << std::hex << step.keysym;
    EXPECT_EQ(key.window, window->id());
  }
}

TEST_F(InputTranslationTest, TheThreeButtonsArriveAndTheWheelDoesNot) {
  XTestFakeButtonEvent(other, 4, True, CurrentTime);  // a wheel step first: it must not show up
  XTestFakeButtonEvent(other, 4, False, CurrentTime);
  // If a wheel step came through as a button, the first NextInput would return button 4 where 1 is
  // expected. Press and release are both queued before either is read, so the inner loop also
  // checks their order.
  for (unsigned button : {1u, 2u, 3u}) {
    XTestFakeButtonEvent(other, button, True, CurrentTime);
    XTestFakeButtonEvent(other, button, False, CurrentTime);
    XSync(other, False);
    for (bool down : {true, false}) {
      TranslatedEvent click = NextInput();
      EXPECT_EQ(click.kind, Kind::kButton);
      EXPECT_EQ(click.button, button);
      EXPECT_EQ(click.down, down);
    }
  }
}

TEST_F(InputTranslationTest, MotionArrivesAndThePointerIsWhereItWent) {
  // The 0 is the screen number, and the position is absolute on that screen.
  XTestFakeMotionEvent(other, 0, 100, 50, CurrentTime);
  XSync(other, False);
  TranslatedEvent move = NextInput();
  EXPECT_EQ(move.kind, Kind::kMotion);
  EXPECT_EQ(move.window, window->id());
  // This asks the connection for the position, apart from the event just read, so both ways of
  // learning about the pointer are covered.
  win::POINT pointer = connection->PointerPosition();
  EXPECT_EQ(pointer.x, 100);
  EXPECT_EQ(pointer.y, 50);
}

TEST_F(InputTranslationTest, AnExposureIsReportedOnceForItsWholeSeries) {
  // A window that comes and goes over part of the saver exposes that part.
  ::Window cover = x11test::MapCoveringWindow(other, 20, 30, 60, 40);
  // Unmapping uncovers the 60 by 40 area, and the server answers with one or more Expose events
  // whose count falls to 0 in the last.
  XUnmapWindow(other, cover);
  XSync(other, False);
  int reports = 0;
  auto last = x11test::WaitForEvent(connection->display(), [&](const XEvent& event) {
    XEvent copy = event;
    // The comparison adds 1 for each event translated as an exposure. The wait runs on to the
    // event with count 0, so a total of 1 means that no earlier event of the series was reported
    // as well.
    reports += translator->Translate(copy).kind == Kind::kExposed;
    return event.type == Expose && event.xexpose.count == 0;
  });
  // This must stop the test on failure, because last is dereferenced next.
  ASSERT_TRUE(last);
  EXPECT_EQ(last->xexpose.window, window->id());
  EXPECT_EQ(reports, 1);
}

}  // namespace
}  // namespace emu::x11
