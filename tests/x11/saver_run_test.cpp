// GoogleTest comes before Xlib, whose macros (None, Bool) clash with its names.
// clang-format off
#include <gtest/gtest.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <memory>
#include <sstream>
#include "tests/x11/top_level_windows.h"
#include "platform/emu/x11/x_errors.h"
#include "tests/x11/saver_process.h"
#include "tests/x11/screen_image.h"
#include "tests/x11/xvfb.h"
// clang-format on

namespace x11test {
namespace {

constexpr int kWidth = 320, kHeight = 240;
constexpr int kStartX = 100, kStartY = 100;  // where the pointer rests when the saver starts

bool Black(const gdi::Rgb& color) { return color.r == 0 && color.g == 0 && color.b == 0; }

std::string Hex(::Window window) {
  std::ostringstream text;
  text << "0x" << std::hex << window;
  return text.str();
}

struct Screen {
  int depth;
  const char* presenter;  // QUELLIX_PRESENTER
};

// quellix itself on an Xvfb of 24 or 8 bits, driven as a user or a host would.
class SaverRunTest : public ::testing::TestWithParam<Screen> {
 protected:
  void SetUp() override {
    server = std::make_unique<Xvfb>(kWidth, kHeight, GetParam().depth);
    ASSERT_FALSE(server->name().empty());
    emu::x11::InstallErrorHandlers(server->name());
    other = server->Connect();
    ASSERT_NE(other, nullptr);
    XTestFakeMotionEvent(other, 0, kStartX, kStartY, CurrentTime);
    XSync(other, False);
  }
  void TearDown() override {
    if (other != nullptr) XCloseDisplay(other);
    server.reset();
  }

  std::unique_ptr<SaverProcess> Start(const std::vector<std::string>& arguments,
                                      std::vector<std::string> environment = {}) {
    environment.push_back("QUELLIX_PRESENTER=" + std::string(GetParam().presenter));
    auto saver = std::make_unique<SaverProcess>(server->name(), arguments, environment);
    EXPECT_TRUE(saver->started());
    return saver;
  }
  ::Window FindSaverWindow(const char* title = "Screen Saver") {
    return FindTopLevelWindow(other, DefaultRootWindow(other), "WindowsScreenSaverClass", title);
  }
  ::Window WaitForSaverWindow() {
    ::Window found = 0;
    WaitUntil([&] { return (found = FindSaverWindow()) != 0; });
    return found;
  }
  // The child that the saver made in host, once it is there.
  ::Window WaitForChildOf(::Window host) {
    ::Window found = 0;
    WaitUntil([&] {
      ::Window rootReturn = 0, parent = 0, *children = nullptr;
      unsigned int count = 0;
      if (XQueryTree(other, host, &rootReturn, &parent, &children, &count) && count > 0) found = children[0];
      if (children != nullptr) XFree(children);
      return found != 0;
    });
    return found;
  }
  ::Window MakeHostWindow(int width, int height) {
    ::Window host = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, width, height, 0, 0, 0);
    XMapWindow(other, host);
    XSync(other, False);
    return host;
  }
  int DrawnPixels(::Window window, int width, int height) {
    ScreenImage screen(other, window, width, height);
    int drawn = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) drawn += !Black(screen.Color(x, y));
    }
    return drawn;
  }
  // Pixels drawn in both pictures that show another colour in the second; on
  // an indexed screen only where the pixel itself stayed the same.
  int Recoloured(const ScreenImage& before, const ScreenImage& after) {
    int changed = 0;
    for (int y = 0; y < before.height(); ++y) {
      for (int x = 0; x < before.width(); ++x) {
        gdi::Rgb a = before.Color(x, y), b = after.Color(x, y);
        bool sameIndex = GetParam().depth != 8 || before.Pixel(x, y) == after.Pixel(x, y);
        bool differ = a.r != b.r || a.g != b.g || a.b != b.b;
        changed += !Black(a) && !Black(b) && sameIndex && differ;
      }
    }
    return changed;
  }
  // Waits until the saver has shown new colours twice more: its loop has gone
  // round well past every event sent before.
  bool KeepsAnimating(::Window window) {
    for (int round = 0; round < 2; ++round) {
      ScreenImage before(other, window, kWidth, kHeight);
      if (!WaitUntil([&] { return Recoloured(before, ScreenImage(other, window, kWidth, kHeight)) > 0; }))
        return false;
    }
    return true;
  }
  std::unique_ptr<SaverProcess> StartFullScreenAndWaitForPolygons(::Window* window) {
    auto saver = Start({"/s"});
    *window = WaitForSaverWindow();
    EXPECT_NE(*window, 0u) << saver->errors();
    EXPECT_TRUE(WaitUntil([&] { return DrawnPixels(*window, kWidth, kHeight) > kWidth * kHeight / 50; }))
        << "no polygons on the screen";
    return saver;
  }

  std::unique_ptr<Xvfb> server;
  ::Display* other = nullptr;
};

TEST_P(SaverRunTest, FullScreenShowsPolygonsWhoseColoursMoveAndAKeyEndsIt) {
  ::Window window = 0;
  auto saver = StartFullScreenAndWaitForPolygons(&window);
  XWindowAttributes attributes{};
  ASSERT_TRUE(XGetWindowAttributes(other, window, &attributes));
  EXPECT_EQ(attributes.width, kWidth);
  EXPECT_EQ(attributes.height, kHeight);

  ScreenImage first(other, window, kWidth, kHeight);
  EXPECT_TRUE(WaitUntil([&] { return Recoloured(first, ScreenImage(other, window, kWidth, kHeight)) > 100; }))
      << "the palette animation shows on the same pixels";

  XTestFakeKeyEvent(other, XKeysymToKeycode(other, XK_space), True, CurrentTime);
  XSync(other, False);
  EXPECT_EQ(saver->WaitForExit(), 0) << saver->errors();
}

TEST_P(SaverRunTest, APointerMovementOfFivePixelsEndsItOneOfFourDoesNot) {
  ::Window window = 0;
  auto saver = StartFullScreenAndWaitForPolygons(&window);
  XTestFakeMotionEvent(other, 0, kStartX + 3, kStartY + 1, CurrentTime);
  XSync(other, False);
  EXPECT_TRUE(KeepsAnimating(window));
  EXPECT_TRUE(saver->Running()) << "4 pixels away";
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
  EXPECT_EQ(FindSaverWindow(), window);
}

TEST_P(SaverRunTest, SigtermEndsTheRunCleanly) {
  ::Window window = 0;
  auto saver = StartFullScreenAndWaitForPolygons(&window);
  ASSERT_EQ(kill(saver->pid(), SIGTERM), 0);
  EXPECT_EQ(saver->WaitForExit(), 0) << saver->errors();
  EXPECT_EQ(FindSaverWindow(), 0u);
}

TEST_P(SaverRunTest, LosingTheXServerEndsTheRunWithAMessage) {
  ::Window window = 0;
  auto saver = StartFullScreenAndWaitForPolygons(&window);
  XCloseDisplay(other);  // the test's own connection goes first
  other = nullptr;
  ASSERT_EQ(kill(server->pid(), SIGKILL), 0);
  EXPECT_EQ(saver->WaitForExit(), emu::x11::kDisplayFailureExit);
  EXPECT_NE(saver->errors().find("lost the connection to the X server"), std::string::npos)
      << saver->errors();
}

TEST_P(SaverRunTest, APreviewFillsTheWindowItIsGivenAndEndsWithIt) {
  std::vector<std::vector<std::string>> commandLines = {{"/p"}, {"-window-id"}, {"--window-id"}};
  for (std::vector<std::string>& arguments : commandLines) {
    ::Window host = MakeHostWindow(200, 150);
    arguments.push_back(arguments[0] == "--window-id" ? Hex(host) : std::to_string(host));
    auto saver = Start(arguments);
    ::Window child = WaitForChildOf(host);
    ASSERT_NE(child, 0u) << arguments[0] << ": " << saver->errors();
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(other, child, &attributes));
    EXPECT_EQ(attributes.width, 200) << arguments[0];
    EXPECT_EQ(attributes.height, 150) << arguments[0];
    EXPECT_TRUE(WaitUntil([&] { return DrawnPixels(child, 200, 150) > 200 * 150 / 50; })) << arguments[0];

    XDestroyWindow(other, host);
    XSync(other, False);
    EXPECT_EQ(saver->WaitForExit(), 0) << arguments[0] << ": " << saver->errors();
  }
}

TEST_P(SaverRunTest, RootRunsInTheWindowOfAScreenSaverHost) {
  ::Window host = MakeHostWindow(kWidth, kHeight);
  auto saver = Start({"-root"}, {"XSCREENSAVER_WINDOW=" + Hex(host)});
  ::Window child = WaitForChildOf(host);
  ASSERT_NE(child, 0u) << saver->errors();
  EXPECT_TRUE(WaitUntil([&] { return DrawnPixels(child, kWidth, kHeight) > kWidth * kHeight / 50; }));
  XTestFakeMotionEvent(other, 0, kStartX + 50, kStartY + 50, CurrentTime);  // input is the host's business
  XSync(other, False);
  EXPECT_TRUE(KeepsAnimating(child));
  EXPECT_TRUE(saver->Running());
  ASSERT_EQ(kill(saver->pid(), SIGTERM), 0);
  EXPECT_EQ(saver->WaitForExit(), 0) << saver->errors();
}

TEST_P(SaverRunTest, AWindowIdThatNamesNoWindowIsRefused) {
  for (const char* id : {"0", "0x3fffff", "junk"}) {
    auto saver = Start({"-window-id", id});
    EXPECT_EQ(saver->WaitForExit(), 255) << id;
  }
  auto saver = Start({"-window-id", "junk"});
  saver->WaitForExit();
  EXPECT_NE(saver->errors().find("not a window id"), std::string::npos) << saver->errors();
}

TEST_P(SaverRunTest, HelpAndVersionAnswerAtOnce) {
  auto help = Start({"--help"});
  EXPECT_EQ(help->WaitForExit(), 0);
  EXPECT_NE(help->output().find("-window-id ID"), std::string::npos) << help->output();
  auto version = Start({"--version"});
  EXPECT_EQ(version->WaitForExit(), 0);
  EXPECT_EQ(version->output().rfind("quellix ", 0), 0u) << version->output();
}

// The GL ES presenter forced on Xvfb's software renderer: full screen, in a
// preview and in a host's window, through the loss of the server.
INSTANTIATE_TEST_SUITE_P(Screens, SaverRunTest,
                         ::testing::Values(Screen{24, ""}, Screen{8, ""}, Screen{24, "gl"}),
                         [](const auto& info) {
                           return "Depth" + std::to_string(info.param.depth) +
                                  (*info.param.presenter ? "Gl" : "");
                         });

}  // namespace
}  // namespace x11test
