/*
 * Draws a checkerboard desktop and then looks for it in pictures of the root window, taken in a
 * loop on a second thread. That thread reports through atomic counters, which the test's thread
 * reads at any time. MapDesktop and ShowsDesktop share the two colours, so a change to the pattern
 * concerns both.
 */
#include "tests/support/screen_watch.h"

#include <X11/Xutil.h>

namespace x11test {
namespace {

// On a true-colour screen of 24 bits these are the pixels themselves.
constexpr unsigned long kFirst = 0x25D35D, kSecond = 0xC8377A;

}  // namespace

::Window MapDesktop(::Display* display, int width, int height) {
  ::Window root = DefaultRootWindow(display);
  // Has the root's depth, which the window below inherits; a background pixmap of another depth is
  // an error in X.
  Pixmap tile = XCreatePixmap(display, root, 2, 2, unsigned(DefaultDepth(display, DefaultScreen(display))));
  GC gc = XCreateGC(display, tile, 0, nullptr);
  for (int i = 0; i < 4; ++i) {
    // Gives kFirst at (0,0) and (1,1) and kSecond at (1,0) and (0,1).
    XSetForeground(display, gc, (i % 2 == i / 2) ? kFirst : kSecond);
    XDrawPoint(display, tile, gc, i % 2, i / 2);
  }
  XFreeGC(display, gc);
  XSetWindowAttributes attributes{};
  attributes.background_pixmap = tile;
  attributes.override_redirect = True;
  ::Window desktop =
      XCreateWindow(display, root, 0, 0, unsigned(width), unsigned(height), 0, CopyFromParent, InputOutput,
                    CopyFromParent, CWBackPixmap | CWOverrideRedirect, &attributes);
  // The server keeps the pixmap's contents for as long as the window's background uses them.
  XFreePixmap(display, tile);
  XMapRaised(display, desktop);
  XSync(display, False);
  return desktop;
}

// The thread starts in this list, so thread_ must stay the last member: the flag and counters it
// uses are then already set.
ScreenWatch::ScreenWatch(const Xvfb& server, int width, int height)
    : server_(server), width_(width), height_(height), thread_([this] { Watch(); }) {}

ScreenWatch::~ScreenWatch() {
  stop_ = true;
  thread_.join();
}

void ScreenWatch::LookAgain() {
  int now = looks_;
  // A look under way at the call may hold an older picture, so one more count proves nothing; the
  // second and third looks begin after the call.
  WaitUntil([&] { return looks_ >= now + 3; });
}

// A connection of the thread's own: Xlib's connections may each serve one thread.
void ScreenWatch::Watch() {
  ::Display* display = server_.Connect();
  if (display == nullptr) return;
  ::Window root = DefaultRootWindow(display);
  while (!stop_) {
    XImage* image = XGetImage(display, root, 0, 0, unsigned(width_), unsigned(height_), AllPlanes, ZPixmap);
    if (image != nullptr && ShowsDesktop(image)) {
      ++desktopSeen_;
      lastDesktop_ = Clock::now().time_since_epoch().count();
    }
    if (image != nullptr) XDestroyImage(image);
    if (XGrabKeyboard(display, root, True, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess) {
      ++keyboardTaken_;
      XUngrabKeyboard(display, CurrentTime);
    }
    XSync(display, False);
    ++looks_;
  }
  XCloseDisplay(display);
}

bool ScreenWatch::ShowsDesktop(XImage* image) const {
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x + 1 < image->width; ++x) {
      unsigned long pixel = XGetPixel(image, x, y) & 0xFFFFFF;
      // XOR with both colours turns either one into the other, so a single comparison finds the
      // pair in both orders.
      if ((pixel == kFirst || pixel == kSecond) &&
          (XGetPixel(image, x + 1, y) & 0xFFFFFF) == (pixel ^ kFirst ^ kSecond))
        return true;
    }
  }
  return false;
}

}  // namespace x11test
