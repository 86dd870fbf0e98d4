// The saver as a user runs it: full screen or as a preview, ended by input.
#include <climits>

#include "tests/x11/saver_run_fixture.h"

namespace x11test {
namespace {

TEST_P(SaverRunTest, FullScreenShowsPolygonsWhoseColoursMoveAndAKeyEndsIt) {
  ::Window window = 0;
  auto saver = StartFullScreenAndWaitForPolygons(&window);
  XWindowAttributes attributes{};
  ASSERT_TRUE(XGetWindowAttributes(other, window, &attributes));
  EXPECT_EQ(attributes.width, kWidth);
  EXPECT_EQ(attributes.height, kHeight);

  ScreenImage first(other, window, kWidth, kHeight);
  // Recoloured() on 8 bits counts a pixel only if its index stayed the same, so there the colormap
  // must have changed, not the drawing.
  EXPECT_TRUE(WaitUntil([&] { return Recoloured(first, ScreenImage(other, window, kWidth, kHeight)) > 100; }))
      << "the palette animation shows on the same pixels";

  XTestFakeKeyEvent(other, XKeysymToKeycode(other, XK_space), True, CurrentTime);
  XSync(other, False);
  EXPECT_EQ(saver->WaitForExit(), 0) << saver->errors();
}

TEST_P(SaverRunTest, APointerMovementOfFivePixelsEndsItOneOfFourDoesNot) {
  ::Window window = 0;
  auto saver = StartFullScreenAndWaitForPolygons(&window);
  // The distance is the sum of both axes: from (100, 100) to (103, 101) it is 3 + 1 = 4.
  XTestFakeMotionEvent(other, 0, kStartX + 3, kStartY + 1, CurrentTime);
  XSync(other, False);
  // The colours must change twice first. Checked right after the move, Running() could be true
  // just because the saver had not handled the event yet.
  EXPECT_TRUE(KeepsAnimating(window));
  EXPECT_TRUE(saver->Running()) << "4 pixels away";
  // Now 3 + 2 = 5 from the start, though just one pixel from the last position: the distance
  // counts from where the pointer rested at first.
  XTestFakeMotionEvent(other, 0, kStartX + 3, kStartY + 2, CurrentTime);
  XSync(other, False);
  EXPECT_EQ(saver->WaitForExit(), 0) << saver->errors();
}

TEST_P(SaverRunTest, ASecondFullScreenStartEndsAtOnceAndLeavesTheFirst) {
  ::Window window = 0;
  auto first = StartFullScreenAndWaitForPolygons(&window);
  auto second = Start({"/s"});
  EXPECT_EQ(second->WaitForExit(), 0) << second->errors();
  EXPECT_TRUE(first->Running());
  // The same window id shows that the first saver's window was neither replaced nor made anew.
  EXPECT_EQ(FindSaverWindow(), window);
}

TEST_P(SaverRunTest, LosingTheXServerEndsTheRunWithAMessage) {
  ::Window window = 0;
  auto saver = StartFullScreenAndWaitForPolygons(&window);
  // Xlib ends a process whose connection breaks, unless a handler steps in, so the test must not
  // hold one when the server dies.
  XCloseDisplay(other);  // the test's own connection goes first
  // TearDown() closes the connection unless it is null.
  other = nullptr;
  // SIGKILL leaves the server no chance to shut down in order, so the saver sees its connection
  // break.
  ASSERT_EQ(kill(server->pid(), SIGKILL), 0);
  EXPECT_EQ(saver->WaitForExit(), emu::x11::kDisplayFailureExit);
  EXPECT_NE(saver->errors().find("lost the connection to the X server"), std::string::npos)
      << saver->errors();
}

TEST_P(SaverRunTest, APreviewFillsTheWindowItIsGivenAndEndsWithIt) {
  std::vector<std::vector<std::string>> commandLines = {{"/p"}, {"-window-id"}, {"--window-id"}};
  // By reference, as the window id is appended to the entry itself.
  for (std::vector<std::string>& arguments : commandLines) {
    ::Window host = MakeHostWindow(200, 150);
    // Both notations of an id are tried: window 2097153 is passed as 0x200001 to --window-id and
    // in decimal to the other two.
    arguments.push_back(arguments[0] == "--window-id" ? Hex(host) : std::to_string(host));
    auto saver = Start(arguments);
    ::Window child = WaitForChildOf(host);
    ASSERT_NE(child, 0u) << arguments[0] << ": " << saver->errors();
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(other, child, &attributes));
    EXPECT_EQ(attributes.width, 200) << arguments[0];
    EXPECT_EQ(attributes.height, 150) << arguments[0];
    // A fiftieth of the area, here 600 of 30000 pixels, must be drawn.
    EXPECT_TRUE(WaitUntil([&] { return DrawnPixels(child, 200, 150) > 200 * 150 / 50; })) << arguments[0];

    // The server destroys the saver's child window along with its host, and the saver must take
    // that as a normal end.
    XDestroyWindow(other, host);
    XSync(other, False);
    EXPECT_EQ(saver->WaitForExit(), 0) << arguments[0] << ": " << saver->errors();
  }
}

TEST_P(SaverRunTest, HelpAndVersionAnswerAtOnce) {
  auto help = Start({"--help"});
  EXPECT_EQ(help->WaitForExit(), 0);
  // The output is read after the exit, so the text is complete.
  for (const char* option : {"/s", "/p ID", "/l ID", "/c", "/a", "--use-password on|off", "-window-id ID",
                             "-root", "--window-id", "--root", "SIGUSR1", "Exit codes"})
    EXPECT_NE(help->output().find(option), std::string::npos) << option;
  auto version = Start({"--version"});
  EXPECT_EQ(version->WaitForExit(), 0);
  // Searching backwards from position 0 matches at the very start or not at all.
  EXPECT_EQ(version->output().rfind("quellix ", 0), 0u) << version->output();
}

// $WAYLAND_DISPLAY left from a session that ended names a socket that nobody
// listens on: the saver shows on $DISPLAY and says so, as the setup dialog's
// toolkit does. Asked for Wayland, neither falls back.
TEST_P(SaverRunTest, AStaleWaylandDisplayGivesWayToTheXDisplay) {
  if (!QUELLIX_HAS_WAYLAND) GTEST_SKIP() << "this build has no Wayland back end";
  const std::vector<std::string> stale = {"WAYLAND_DISPLAY=quellix-nobody", "XDG_RUNTIME_DIR=/nonexistent"};
  auto saver = Start({"/s"}, stale);
  EXPECT_NE(WaitForSaverWindow(), 0u) << saver->errors();
  EXPECT_NE(saver->errors().find("nothing answers at $WAYLAND_DISPLAY ('quellix-nobody'): the saver shows on "
                                 "$DISPLAY ('" +
                                 server->name() + "')"),
            std::string::npos)
      << saver->errors();

  std::vector<std::string> asked = stale;
  asked.push_back("QUELLIX_DISPLAY=wayland");
  for (const char* mode : {"/s", "/c"}) {
    auto refused = Start({mode}, asked);
    EXPECT_EQ(refused->WaitForExit(), 255) << mode;
    EXPECT_NE(refused->errors().find("no display available"), std::string::npos) << mode << refused->errors();
  }
}

// Also the GL ES presenter, forced on Xvfb's software renderer.
INSTANTIATE_TEST_SUITE_P(Screens, SaverRunTest, ::testing::Values(Screen(24), Screen(8), Screen(24, "gl")),
                         ScreenName);

// On an 8-bit screen only the installed colormap shows. A window manager may
// install the default one over the saver's now and then (on a change of focus,
// say): the full-screen saver installs its own again each time.
class FullScreenColormapTest : public SaverRunTest {
 protected:
  void TearDown() override {
    manager.reset();
    SaverRunTest::TearDown();
  }
  std::unique_ptr<SaverProcess> StartUnderWindowManager(::Window* window) {
    manager = std::make_unique<ColormapAnsweringManager>(*server);
    if (!manager->connected()) return nullptr;
    return StartFullScreenAndWaitForPolygons(window);
  }
  // Waits until the window's pixels have changed twice more, whatever
  // colormap shows them: frames have gone by.
  bool KeepsDrawing(::Window window) {
    for (int round = 0; round < 2; ++round) {
      ScreenImage before(other, window, kWidth, kHeight);
      if (!WaitUntil([&] {
            ScreenImage now(other, window, kWidth, kHeight);
            for (int y = 0; y < now.height(); ++y)
              for (int x = 0; x < now.width(); ++x)
                if (before.Pixel(x, y) != now.Pixel(x, y)) return true;
            return false;
          }))
        return false;
    }
    return true;
  }

  std::unique_ptr<ColormapAnsweringManager> manager;
};

TEST_P(FullScreenColormapTest, KeepsItsColormapInstalledOverAWindowManagers) {
  ::Window window = 0;
  auto saver = StartUnderWindowManager(&window);
  ASSERT_NE(saver, nullptr);
  XWindowAttributes attributes{};
  ASSERT_TRUE(XGetWindowAttributes(other, window, &attributes));

  constexpr int kAnswers = 3;
  int answered = 0;
  EXPECT_TRUE(WaitUntil([&] { return (answered += manager->Answer(kAnswers - answered)) == kAnswers; }))
      << "the saver installed its colormap again " << answered << " times";
  EXPECT_TRUE(WaitUntil([&] { return Installed() == attributes.colormap; })) << "the saver's colormap is installed";
  through = Installed();
  EXPECT_GT(DrawnPixels(window, kWidth, kHeight), kWidth * kHeight / 50) << "the polygons show through it";
  EXPECT_TRUE(KeepsAnimating(window));
  EXPECT_EQ(Installed(), attributes.colormap);
}

// twm answers every install of a client's colormap with its own: the saver
// gives up after a few answers rather than exchange installs without end.
TEST_P(FullScreenColormapTest, LeavesAWindowManagerThatAnswersEveryInstallBe) {
  ::Window window = 0;
  auto saver = StartUnderWindowManager(&window);
  ASSERT_NE(saver, nullptr);

  int answered = 0;
  const char* kGivenUp = "installs its own colormap each time the saver's comes back";
  EXPECT_TRUE(WaitUntil([&] {
    answered += manager->Answer(INT_MAX);
    return saver->errors().find(kGivenUp) != std::string::npos;
  })) << saver->errors();
  EXPECT_LE(answered, 10) << "installs exchanged before the saver gave up";
  EXPECT_TRUE(KeepsDrawing(window));
  EXPECT_EQ(manager->Answer(INT_MAX), 0) << "the saver installed its colormap after giving up";
  EXPECT_EQ(Installed(), DefaultColormap(other, 0));
  EXPECT_TRUE(saver->Running());
}

INSTANTIATE_TEST_SUITE_P(Indexed, FullScreenColormapTest, ::testing::Values(Screen(8)), ScreenName);

}  // namespace
}  // namespace x11test
