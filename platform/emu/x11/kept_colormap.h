// The full-screen saver's colormap on an indexed visual, kept installed while
// the saver covers the screen: a window manager may install another whenever
// it sees a colormap change, and only the installed colormap reaches the
// screen. Ours is installed again before the next frame. A client that
// answers every install of ours with its own would make an exchange without
// end: after a few answers in a row, each soon after ours, it is left be.
#pragma once

#include <X11/Xlib.h>

#include <chrono>

namespace emu::x11 {

class KeptColormap {
 public:
  KeptColormap(::Display* display, Colormap colormap);  // installs it

  // Any colormap event of the window that uses it.
  void Note(const XColormapEvent& event);
  // Before a frame: installs it again when another was installed over it.
  void Reinstall();

 private:
  void Install();

  ::Display* display_;
  Colormap colormap_;
  std::chrono::steady_clock::time_point installedAt_;
  int quickAnswers_ = 0;  // displaced soon after each of our last installs
  bool lost_ = false;
  bool givenUp_ = false;
};

}  // namespace emu::x11
