#include "platform/emu/user/display.h"

#include <algorithm>

#include "platform/emu/headless/headless_display.h"

namespace emu {
namespace {

constexpr ScreenSize kDefaultScreen{640, 480};

void Fit(gdi::Surface& surface, ScreenSize size) {
  surface.width = std::max(size.width, 0);
  surface.height = std::max(size.height, 0);
  surface.pixels.assign(std::size_t(surface.width) * std::size_t(surface.height), 0);
  ++surface.generation;
}

std::unique_ptr<Display>& Current() {
  static std::unique_ptr<Display> display = std::make_unique<HeadlessDisplay>(kDefaultScreen);
  return display;
}

}  // namespace

Display& CurrentDisplay() { return *Current(); }

void UseDisplay(std::unique_ptr<Display> display) {
  Current() = std::move(display);
  ResizeScreenSurface();
}

gdi::Surface& ScreenSurface() {
  static gdi::Surface screen = [] {
    gdi::Surface surface;
    Fit(surface, CurrentDisplay().Size());
    return surface;
  }();
  return screen;
}

void ResizeScreenSurface() { Fit(ScreenSurface(), CurrentDisplay().Size()); }

}  // namespace emu
