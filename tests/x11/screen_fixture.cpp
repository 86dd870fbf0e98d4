/*
 * Builds a screen for a test in a fixed order: the server, the connection under test, its visual,
 * then the second client. A failed step returns from StartScreen() early, so TearDown() checks
 * what exists and releases the server last.
 */
#include "tests/x11/screen_fixture.h"

namespace x11test {

::Window MapCoveringWindow(Display* display, int x, int y, int width, int height) {
  XSetWindowAttributes attributes{};
  // The server then maps the window as asked, without handing the request to a window manager.
  attributes.override_redirect = True;
  ::Window cover = XCreateWindow(display, DefaultRootWindow(display), x, y, width, height, 0, CopyFromParent,
                                 InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
  XMapRaised(display, cover);
  // After this round trip the server has mapped the window, so other connections find it there.
  XSync(display, False);
  return cover;
}

void ScreenTest::StartScreen(const ScreenOptions& options) {
  server = std::make_unique<Xvfb>(options.width, options.height, options.depth, options.serverArguments);
  ASSERT_FALSE(server->name().empty()) << "Xvfb did not start";
  std::string error;
  connection = emu::x11::Connection::Open(server->name().c_str(), &error);
  ASSERT_TRUE(connection) << error;
  auto chosen = emu::x11::ChooseVisual(connection->display(), connection->screen(), &error);
  ASSERT_TRUE(chosen) << error;
  visual = *chosen;
  other = server->Connect();
  ASSERT_NE(other, nullptr);
}

void ScreenTest::TearDown() {
  if (other != nullptr) XCloseDisplay(other);
  // Releasing the visual needs the display, so it comes before the connection closes.
  if (connection) emu::x11::ReleaseVisual(connection->display(), visual);
  connection.reset();
  server.reset();
}

}  // namespace x11test
