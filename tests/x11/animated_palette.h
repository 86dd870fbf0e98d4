// What the saver does to the palette device, for the presenters' tests: a
// palette of 235 reserved entries realized, then animated; and a surface
// whose pixels show many of its entries.
#pragma once

#include <array>

#include "platform/gdi/device.h"
#include "platform/win32.h"

namespace x11test {

class AnimatedPalette {
 public:
  AnimatedPalette();  // on a device reset to its start
  ~AnimatedPalette();
  AnimatedPalette(const AnimatedPalette&) = delete;
  AnimatedPalette& operator=(const AnimatedPalette&) = delete;

  void AnimateTo(int seed);  // new colours for all its entries

 private:
  gdi::Surface scratch_;
  win::HDC dc_ = nullptr;
  win::HPALETTE palette_ = nullptr;
  win::HPALETTE previous_ = nullptr;
};

// The system palette as it is now, to compare the screen with.
std::array<gdi::Rgb, 256> SystemColors();

// Index x + 3y at (x, y).
gdi::Surface MakeSurface(int width, int height);

}  // namespace x11test
