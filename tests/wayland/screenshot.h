// What sway shows, taken with grim: the whole layout, or one output by name.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/device.h"
#include "tests/wayland/headless_sway.h"

namespace waylandtest {

class Screenshot {
 public:
  explicit Screenshot(const HeadlessSway& sway, const std::string& output = "");

  int width() const { return width_; }  // 0 when it could not be taken
  int height() const { return height_; }
  gdi::Rgb Color(int x, int y) const;
  int DrawnPixels() const;       // neither black nor sway's own background
  int BackgroundPixels() const;  // sway's background: nothing of ours covers them

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> rgb_;
};

// Pixels drawn in both pictures that show another colour in the second.
int Recoloured(const Screenshot& before, const Screenshot& after);

}  // namespace waylandtest
