/*
 * Holds the display in use and the screen surface, each made on first use; changing the display
 * also resizes the surface to match.
 */
#include "platform/emu/user/display.h"

namespace emu {
namespace {

class NullDisplay final : public Display {
 public:
  ScreenSize Size() const override { return {640, 480}; }
};

std::unique_ptr<Display>& Current() {
  static std::unique_ptr<Display> display = std::make_unique<NullDisplay>();
  return display;
}

}  // namespace

Display& CurrentDisplay() { return *Current(); }

void UseDisplay(std::unique_ptr<Display> display) {
  // The old display is destroyed here, so a reference taken earlier from CurrentDisplay() must not
  // be used afterwards.
  Current() = std::move(display);
  ResizeScreenSurface();
}

gdi::Surface& ScreenSurface() {
  static gdi::Surface screen = [] {
    gdi::Surface surface;
    gdi::ResizeSurface(surface, CurrentDisplay().Size().width, CurrentDisplay().Size().height);
    return surface;
  }();
  return screen;
}

void ResizeScreenSurface() {
  gdi::ResizeSurface(ScreenSurface(), CurrentDisplay().Size().width, CurrentDisplay().Size().height);
}

}  // namespace emu
