// The saver as screen-saver hosts run it: in the window they give (-root,
// -window-id), stopped and reset by their signals, told apart from windows it
// cannot use. The test's own windows play the hosts.
#include <signal.h>

#include <algorithm>
#include <cstring>

#include "tests/x11/saver_run_fixture.h"

namespace x11test {
namespace {

int KilledBy(int signal) { return -1000 - signal; }  // as SaverProcess reports it

class SaverHostTest : public SaverRunTest {
 protected:
  // Its child, once it draws there.
  ::Window WaitForDrawingIn(::Window host, const SaverProcess& saver) {
    ::Window child = WaitForChildOf(host);
    EXPECT_NE(child, 0u) << saver.errors();
    EXPECT_TRUE(WaitUntil([&] { return DrawnPixels(child, kWidth, kHeight) > kWidth * kHeight / 50; }))
        << "nothing drawn in the host's window";
    return child;
  }
  // The pixels that show anything over a few palette steps: a still
  // polygon's whole area, even when one step paints it black.
  std::vector<bool> Covered(::Window window) {
    std::vector<bool> covered(kWidth * kHeight, false);
    for (int shot = 0; shot < 5; ++shot) {
      ScreenImage image(other, window, kWidth, kHeight);
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
          if (!Black(image.Color(x, y))) covered[y * kWidth + x] = true;
      EXPECT_TRUE(ShowsOtherColours(window));
    }
    return covered;
  }
  // Each step paints a still polygon anew, with the palette's next entry.
  bool ShowsOtherColours(::Window window) {
    ScreenImage before(other, window, kWidth, kHeight);
    return WaitUntil([&] {
      ScreenImage now(other, window, kWidth, kHeight);
      for (int y = 0; y < now.height(); ++y)
        for (int x = 0; x < now.width(); ++x) {
          gdi::Rgb a = before.Color(x, y), b = now.Color(x, y);
          if (a.r != b.r || a.g != b.g || a.b != b.b) return true;
        }
      return false;
    });
  }
  int DrawnOutside(const std::vector<bool>& covered, ::Window window) {
    ScreenImage image(other, window, kWidth, kHeight);
    int outside = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        outside += !covered[y * kWidth + x] && !Black(image.Color(x, y));
    return outside;
  }
  bool HasChildren(::Window window) {
    ::Window rootReturn = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    XQueryTree(other, window, &rootReturn, &parent, &children, &count);
    if (children != nullptr) XFree(children);
    return count > 0;
  }
};

TEST_P(SaverHostTest, TheWindowIdWinsOverTheHostsVariableInEitherOrder) {
  ::Window variable = MakeHostWindow(kWidth, kHeight);
  ::Window given = MakeHostWindow(kWidth, kHeight);
  const std::vector<std::vector<std::string>> commandLines = {{"-root", "--window-id", Hex(given)},
                                                              {"--root", "-window-id", std::to_string(given)},
                                                              {"--window-id", Hex(given), "-root"}};
  for (const std::vector<std::string>& arguments : commandLines) {
    SCOPED_TRACE(arguments[0] + " " + arguments[1] + " " + arguments[2]);
    auto saver = Start(arguments, {"XSCREENSAVER_WINDOW=" + Hex(variable)});
    WaitForDrawingIn(given, *saver);
    EXPECT_FALSE(HasChildren(variable));
    ASSERT_EQ(kill(saver->pid(), SIGTERM), 0);
    EXPECT_EQ(saver->WaitForExit(), KilledBy(SIGTERM)) << saver->errors();
    EXPECT_TRUE(WaitUntil([&] { return !HasChildren(given); }));
  }
}

TEST_P(SaverHostTest, RootRunsInTheHostsWindowWhoseInputIsTheHosts) {
  ::Window host = MakeHostWindow(kWidth, kHeight);
  auto saver = Start({"-root"}, {"XSCREENSAVER_WINDOW=" + Hex(host)});
  ::Window child = WaitForDrawingIn(host, *saver);
  XTestFakeMotionEvent(other, 0, kStartX + 50, kStartY + 50, CurrentTime);
  XSync(other, False);
  EXPECT_TRUE(KeepsAnimating(child));
  EXPECT_TRUE(saver->Running());
}

// A clean stop, then the program ends by the signal, so that the host sees
// what ended it; also when the signal comes right after the start.
TEST_P(SaverHostTest, TerminatingSignalsStopTheRunAndEndTheProgramByTheSignal) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    ::Window window = 0;
    auto saver = StartFullScreenAndWaitForPolygons(&window);
    ASSERT_EQ(kill(saver->pid(), signal), 0);
    EXPECT_EQ(saver->WaitForExit(), KilledBy(signal)) << saver->errors();
    EXPECT_EQ(saver->errors(), "");
    EXPECT_TRUE(WaitUntil([&] { return FindSaverWindow() == 0; }));

    auto early = Start({"/s"});
    ASSERT_EQ(kill(early->pid(), signal), 0);
    EXPECT_EQ(early->WaitForExit(), KilledBy(signal)) << early->errors();
    EXPECT_TRUE(WaitUntil([&] { return FindSaverWindow() == 0; }));
  }
}

// With the vertices standing still, a scene is one polygon for good: another
// shape shows that SIGUSR1 started a new one.
TEST_P(SaverHostTest, SigusrOneStartsANewScene) {
  ::Window host = MakeHostWindow(kWidth, kHeight);
  auto saver = Start({"-root"}, {"XSCREENSAVER_WINDOW=" + Hex(host)},
                     "[Screen Saver.Quellix]\nVertices=10\nSpeed=0\nType=0\n");
  ::Window child = WaitForDrawingIn(host, *saver);
  std::vector<bool> first = Covered(child);
  EXPECT_EQ(DrawnOutside(first, child), 0) << "the polygon stands still";

  ASSERT_EQ(kill(saver->pid(), SIGUSR1), 0);
  EXPECT_TRUE(WaitUntil([&] { return DrawnOutside(first, child) > 500; })) << "no other polygon";
  EXPECT_TRUE(saver->Running()) << saver->errors();
  EXPECT_TRUE(ShowsOtherColours(child));
}

// RandR grows the screen under the running saver (a laptop docked, a monitor
// added), then shrinks it: each time the saver's window covers the whole
// screen, the desktop beneath included, and a new scene reaches its edges.
TEST_P(SaverHostTest, TheFullScreenSaverFollowsTheScreenAsItGrowsAndShrinks) {
  const std::pair<int, int> small{kWidth / 2, kHeight / 2}, full{kWidth, kHeight};
  ResizeScreen(other, small.first, small.second);
  ::Window desktop = MakeHostWindow(kWidth, kHeight);  // shown beside the saver if it stayed small
  auto saver = Start({"/s"});
  ::Window window = WaitForSaverWindow();
  ASSERT_NE(window, 0u) << saver->errors();
  EXPECT_TRUE(WaitUntil([&] { return DrawnPixels(window, small.first, small.second) > 0; }));

  ResizeScreen(other, full.first, full.second);
  EXPECT_TRUE(WaitUntil([&] { return SizeOf(window) == full; })) << saver->errors();
  EXPECT_TRUE(WaitUntil([&] { return DrawnPixels(window, full.first, full.second, small) > 0; }))
      << "no new scene out to the new edges";
  for (auto [x, y] : {std::pair{kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}}) {
    ::Window top = 0;
    int inX = 0, inY = 0;
    XTranslateCoordinates(other, DefaultRootWindow(other), DefaultRootWindow(other), x, y, &inX, &inY, &top);
    EXPECT_EQ(top, window) << "at " << x << ", " << y << (top == desktop ? ": the desktop shows" : "");
  }

  const std::pair<int, int> smaller{kWidth * 3 / 4, kHeight * 3 / 4};  // the pointer stays inside: no motion
  ResizeScreen(other, smaller.first, smaller.second);
  EXPECT_TRUE(WaitUntil([&] { return SizeOf(window) == smaller; }));
  EXPECT_TRUE(WaitUntil([&] { return DrawnPixels(window, smaller.first, smaller.second) > 0; }));
  EXPECT_TRUE(saver->Running()) << saver->errors();
}

// A host that makes the window it gave larger: the saver's window fills it
// again, and a new scene reaches the new edges.
TEST_P(SaverHostTest, TheSaverFollowsAHostsWindowThatGrows) {
  const std::pair<int, int> small{kWidth / 2, kHeight / 2}, full{kWidth, kHeight};
  ::Window host = MakeHostWindow(small.first, small.second);
  auto saver = Start({"-root"}, {"XSCREENSAVER_WINDOW=" + Hex(host)});
  ::Window child = WaitForChildOf(host);
  ASSERT_NE(child, 0u) << saver->errors();
  EXPECT_TRUE(WaitUntil([&] { return DrawnPixels(child, small.first, small.second) > 0; }));

  XResizeWindow(other, host, unsigned(full.first), unsigned(full.second));
  XSync(other, False);
  EXPECT_TRUE(WaitUntil([&] { return SizeOf(child) == full; })) << saver->errors();
  EXPECT_TRUE(WaitUntil([&] { return DrawnPixels(child, full.first, full.second, small) > 0; }))
      << "no new scene out to the new edges";
  EXPECT_TRUE(saver->Running()) << saver->errors();
}

TEST_P(SaverHostTest, AWindowItCannotUseIsNamedWithTheReason) {
  XSetWindowAttributes none{};
  ::Window inputOnly =
      XCreateWindow(other, DefaultRootWindow(other), 0, 0, 50, 50, 0, 0, InputOnly, CopyFromParent, 0, &none);
  XSync(other, False);
  struct Case {
    std::vector<std::string> arguments;
    std::string screenSaverWindow;
    std::string says;
  } cases[] = {
      {{"-window-id", "0x3fffff"}, "", "window 0x3fffff (4194303, given with -window-id) does not exist"},
      {{"/p", "123456"}, "", "window 0x1e240 (123456, given with /p) does not exist"},
      {{"-root"}, "0x3ffffe", "window 0x3ffffe (4194302, from $XSCREENSAVER_WINDOW) does not exist"},
      {{"--window-id", Hex(inputOnly)}, "", "window " + Hex(inputOnly) + ": it is an input-only window"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    std::vector<std::string> environment;
    if (!c.screenSaverWindow.empty()) environment.push_back("XSCREENSAVER_WINDOW=" + c.screenSaverWindow);
    auto saver = Start(c.arguments, environment);
    EXPECT_EQ(saver->WaitForExit(), 255);
    const std::string errors = saver->errors();
    EXPECT_NE(errors.find(c.says), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  }
}

// The bottom-right corner means "never" to the saver: it makes no window.
TEST_P(SaverHostTest, ThePointerInTheCornerKeepsTheSaverFromStartingAndItSaysSo) {
  XTestFakeMotionEvent(other, 0, kWidth - 5, kHeight - 5, CurrentTime);
  XSync(other, False);
  for (std::vector<std::string> arguments : {std::vector<std::string>{"/s"}, {"-window-id"}}) {
    if (arguments[0] == "-window-id") arguments.push_back(Hex(MakeHostWindow(kWidth, kHeight)));
    auto saver = Start(arguments);
    EXPECT_EQ(saver->WaitForExit(), 255) << arguments[0];
    EXPECT_EQ(saver->errors(),
              "quellix: the saver does not start while the pointer is in the screen's bottom-right corner\n");
  }
}

TEST_P(SaverHostTest, ItsWindowDestroyedByAnotherClientEndsTheRunWithAMessage) {
  ::Window window = 0;
  auto fullScreen = StartFullScreenAndWaitForPolygons(&window);
  XDestroyWindow(other, window);
  XSync(other, False);
  EXPECT_EQ(fullScreen->WaitForExit(), emu::x11::kDisplayFailureExit);
  EXPECT_NE(fullScreen->errors().find("was destroyed by another client"), std::string::npos)
      << fullScreen->errors();

  ::Window host = MakeHostWindow(kWidth, kHeight);
  auto hosted = Start({"-root"}, {"XSCREENSAVER_WINDOW=" + Hex(host)});
  XDestroyWindow(other, WaitForDrawingIn(host, *hosted));
  XSync(other, False);
  EXPECT_EQ(hosted->WaitForExit(), emu::x11::kDisplayFailureExit);
  EXPECT_NE(hosted->errors().find("was destroyed by another client"), std::string::npos) << hosted->errors();
}

// Also the GL ES presenter, forced on Xvfb's software renderer.
INSTANTIATE_TEST_SUITE_P(Screens, SaverHostTest, ::testing::Values(Screen(24), Screen(8), Screen(24, "gl")),
                         ScreenName);

// On an 8-bit screen only the installed colormap reaches the screen. A host
// that gives its window a colormap of its own installs that one, and may
// install it again at any time; others leave the screen's in place.
enum class HostColormap { kScreens, kEmpty, kAllWritable };

class HostColormapTest : public SaverRunTest {
 protected:
  ::Window MakeHostWindow(HostColormap kind, Colormap* colormap) {
    ::Window root = DefaultRootWindow(other);
    Visual* visual = DefaultVisual(other, 0);
    *colormap =
        kind == HostColormap::kScreens
            ? DefaultColormap(other, 0)
            : XCreateColormap(other, root, visual, kind == HostColormap::kAllWritable ? AllocAll : AllocNone);
    XSetWindowAttributes attributes{};
    attributes.colormap = *colormap;
    ::Window host = XCreateWindow(other, root, 0, 0, kWidth, kHeight, 0, DefaultDepth(other, 0), InputOutput,
                                  visual, CWColormap | CWBorderPixel | CWBackPixel, &attributes);
    XMapWindow(other, host);
    if (kind != HostColormap::kScreens) XInstallColormap(other, *colormap);
    XSync(other, False);
    return host;
  }
  // The saver installs a colormap of its own some time after its window is made.
  bool ShowsAnimatedColours(::Window window) {
    return WaitUntil([&] {
             through = Installed();
             bool drawn = DrawnPixels(window, kWidth, kHeight) > kWidth * kHeight / 50;
             return drawn && Installed() == through;
           }) &&
           KeepsAnimating(window);
  }
};

TEST_P(HostColormapTest, TheSaversColoursShowThroughTheInstalledColormap) {
  for (HostColormap kind : {HostColormap::kScreens, HostColormap::kEmpty, HostColormap::kAllWritable}) {
    SCOPED_TRACE(kind == HostColormap::kScreens ? "the screen's colormap"
                 : kind == HostColormap::kEmpty ? "an empty colormap of the host's"
                                                : "a colormap of the host's with every cell writable");
    Colormap colormap = None;
    ::Window host = MakeHostWindow(kind, &colormap);
    auto saver = Start({"-root", "-window-id", Hex(host)});
    ::Window child = WaitForChildOf(host);
    ASSERT_NE(child, 0u) << saver->errors();
    EXPECT_TRUE(ShowsAnimatedColours(child));
    if (kind != HostColormap::kScreens) {
      EXPECT_EQ(Installed(), colormap) << "the host's colormap shows the saver's colours";
      XInstallColormap(other, DefaultColormap(other, 0));  // the host installs its own again
      XInstallColormap(other, colormap);
      XSync(other, False);
      EXPECT_TRUE(ShowsAnimatedColours(child));
    }
    ASSERT_EQ(kill(saver->pid(), SIGTERM), 0);
    EXPECT_EQ(saver->WaitForExit(), KilledBy(SIGTERM)) << saver->errors();
  }
}

INSTANTIATE_TEST_SUITE_P(Indexed, HostColormapTest, ::testing::Values(Screen(8)), ScreenName);

}  // namespace
}  // namespace x11test
