// What a window shows, read back from the server, as 8-bit colour channels:
// through the visual's masks, or on a PseudoColor visual through a colormap.
#pragma once

#include <X11/Xlib.h>

#include "platform/gdi/device.h"

namespace x11test {

class ScreenImage {
 public:
  // through: the colormap to read an indexed screen's pixels by (None: the window's own).
  ScreenImage(::Display* display, ::Window window, int width, int height, Colormap through = None);
  ~ScreenImage();
  ScreenImage(const ScreenImage&) = delete;
  ScreenImage& operator=(const ScreenImage&) = delete;

  // Nothing (0 by 0) while the window is not on the screen.
  int width() const { return image_ ? image_->width : 0; }
  int height() const { return image_ ? image_->height : 0; }
  unsigned long Pixel(int x, int y) const;
  gdi::Rgb Color(int x, int y) const;
  // How far a channel may be off after the rounding of the visual's narrowest channel.
  int Tolerance() const;

 private:
  Visual* visual_ = nullptr;
  XColor colormap_[256]{};
  XImage* image_ = nullptr;
};

}  // namespace x11test
