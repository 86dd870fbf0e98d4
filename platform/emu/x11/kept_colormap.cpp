#include "platform/emu/x11/kept_colormap.h"

#include <cstdio>

namespace emu::x11 {
namespace {

// A window manager that installs colormaps as the focus or the pointer moves
// does not answer within a second five times in a row.
constexpr auto kQuickAnswer = std::chrono::seconds(1);
constexpr int kMostQuickAnswers = 5;

}  // namespace

KeptColormap::KeptColormap(::Display* display, Colormap colormap) : display_(display), colormap_(colormap) {
  Install();
}

void KeptColormap::Note(const XColormapEvent& event) {
  if (givenUp_ || event.c_new || event.state != ColormapUninstalled) return;
  bool quick = std::chrono::steady_clock::now() - installedAt_ < kQuickAnswer;
  quickAnswers_ = quick ? quickAnswers_ + 1 : 0;
  if (quickAnswers_ < kMostQuickAnswers) {
    lost_ = true;
    return;
  }
  givenUp_ = true;
  std::fputs(
      "quellix: another client installs its own colormap each time the saver's comes back: the saver leaves that "
      "one installed, so its colours may not show\n",
      stderr);
}

// At most once a frame, so that even the answers before giving up never make a busy loop.
void KeptColormap::Reinstall() {
  if (!lost_) return;
  lost_ = false;
  Install();
}

void KeptColormap::Install() {
  installedAt_ = std::chrono::steady_clock::now();
  XInstallColormap(display_, colormap_);
}

}  // namespace emu::x11
