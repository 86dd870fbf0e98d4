// A window manager's part in the colormaps of an 8-bit screen, played by a
// client of the test's own: it watches the root window's colormap and, each
// time another client's install displaces the default one, installs the
// default again, as twm does.
#pragma once

#include <X11/Xlib.h>

#include "tests/support/xvfb.h"

namespace x11test {

// The colormap that an indexed screen shows its pixels through.
inline Colormap InstalledColormap(::Display* display) {
  int count = 0;
  Colormap* maps = XListInstalledColormaps(display, DefaultRootWindow(display), &count);
  Colormap first = count > 0 ? maps[0] : None;
  if (maps != nullptr) XFree(maps);
  return first;
}

class ColormapAnsweringManager {
 public:
  // Watching from now on: before the saver starts.
  explicit ColormapAnsweringManager(Xvfb& server) : display_(server.Connect()) {
    if (display_ == nullptr) return;
    XSelectInput(display_, DefaultRootWindow(display_), ColormapChangeMask);
    XSync(display_, False);
  }
  ~ColormapAnsweringManager() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  ColormapAnsweringManager(const ColormapAnsweringManager&) = delete;
  ColormapAnsweringManager& operator=(const ColormapAnsweringManager&) = delete;

  bool connected() const { return display_ != nullptr; }
  // Answers the displacements that came so far, up to most; how many it answered.
  int Answer(int most) {
    int given = 0;
    while (given < most && XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type != ColormapNotify || event.xcolormap.state != ColormapUninstalled) continue;
      XInstallColormap(display_, DefaultColormap(display_, 0));
      XSync(display_, False);
      ++given;
    }
    return given;
  }

 private:
  ::Display* display_;
};

}  // namespace x11test
