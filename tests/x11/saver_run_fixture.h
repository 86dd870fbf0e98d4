// quellix itself on an Xvfb of 24 or 8 bits, driven as a user or a host
// would: the test's own connection plays the user and the hosts.
#pragma once

// GoogleTest comes before Xlib, whose macros (None, Bool) clash with its names.
// clang-format off
#include <gtest/gtest.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "tests/x11/colormap_answering_manager.h"
#include "tests/x11/top_level_windows.h"
#include "platform/emu/x11/x_errors.h"
#include "tests/support/saver_process.h"
#include "tests/x11/screen_image.h"
#include "tests/x11/screen_size.h"
#include "tests/support/xvfb.h"
// clang-format on

namespace x11test {

constexpr int kWidth = 320, kHeight = 240;
constexpr int kStartX = 100, kStartY = 100;  // where the pointer rests when the saver starts

inline bool Black(const gdi::Rgb& color) { return color.r == 0 && color.g == 0 && color.b == 0; }

inline std::string Hex(::Window window) {
  std::ostringstream text;
  text << "0x" << std::hex << window;
  return text.str();
}

// The screen's depth, and the presenter that QUELLIX_PRESENTER asks for
// ("": none, the choice is the saver's).
struct Screen {
  Screen(int depth, const char* presenter = "") : depth(depth), presenter(presenter) {}
  int depth;
  const char* presenter;
};

inline std::string ScreenName(const ::testing::TestParamInfo<Screen>& info) {
  return "Depth" + std::to_string(info.param.depth) + (*info.param.presenter ? "Gl" : "");
}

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
                                      std::vector<std::string> environment = {},
                                      const std::string& profile = "") {
    environment.push_back("QUELLIX_PRESENTER=" + std::string(GetParam().presenter));
    auto saver = std::make_unique<SaverProcess>(server->name(), arguments, environment, profile);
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
  Colormap Installed() { return InstalledColormap(other); }
  // Of a window of that size, the pixels drawn, or those drawn right of or
  // below the first `beyond` columns and rows.
  int DrawnPixels(::Window window, int width, int height, std::pair<int, int> beyond = {0, 0}) {
    ScreenImage screen(other, window, width, height, through);
    int drawn = 0;
    for (int y = 0; y < screen.height(); ++y) {
      for (int x = 0; x < screen.width(); ++x)
        drawn += (x >= beyond.first || y >= beyond.second) && !Black(screen.Color(x, y));
    }
    return drawn;
  }
  std::pair<int, int> SizeOf(::Window window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(other, window, &attributes)) return {0, 0};
    return {attributes.width, attributes.height};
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
      ScreenImage before(other, window, kWidth, kHeight, through);
      if (!WaitUntil(
              [&] { return Recoloured(before, ScreenImage(other, window, kWidth, kHeight, through)) > 0; }))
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
  Colormap through = None;  // on an indexed screen, read what is shown by this colormap (None: the window's)
};

}  // namespace x11test
