/*
 * Copies a window's pixels when constructed and converts them to 8-bit colours on request. For a
 * PseudoColor visual the colormap is copied too, so later changes on the server do not alter the
 * picture. If the window cannot be read, image_ stays null and the pixels read as 0 and black.
 */
#include "tests/x11/screen_image.h"

#include <X11/Xutil.h>

#include <algorithm>

namespace x11test {
namespace {

// The highest value a channel can hold: 0xF800 gives 31. The mask must not be 0, for which the
// count of trailing zeros is undefined.
unsigned long Top(unsigned long mask) { return mask >> __builtin_ctzl(mask); }

std::uint8_t Channel(unsigned long pixel, unsigned long mask) {
  unsigned long top = Top(mask);
  // Adding half of top rounds to the nearest: 16 of 31 gives (4080 + 15) / 31 = 132.
  return static_cast<std::uint8_t>((((pixel & mask) >> __builtin_ctzl(mask)) * 255 + top / 2) / top);
}

}  // namespace

ScreenImage::ScreenImage(::Display* display, ::Window window, int width, int height, Colormap through) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) return;
  visual_ = attributes.visual;
  image_ = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
  if (image_ == nullptr || visual_->c_class != PseudoColor) return;
  // XQueryColors looks up the cell that each entry's pixel field names.
  for (int i = 0; i < 256; ++i) colormap_[i].pixel = static_cast<unsigned long>(i);
  XQueryColors(display, through != None ? through : attributes.colormap, colormap_, 256);
}

ScreenImage::~ScreenImage() {
  if (image_ != nullptr) XDestroyImage(image_);
}

unsigned long ScreenImage::Pixel(int x, int y) const { return image_ ? XGetPixel(image_, x, y) : 0; }

gdi::Rgb ScreenImage::Color(int x, int y) const {
  if (image_ == nullptr) return {0, 0, 0};
  unsigned long pixel = Pixel(x, y);
  if (visual_->c_class == PseudoColor) {
    const XColor& color = colormap_[pixel & 0xFF];
    // X colours have 16 bits a channel; the high byte is kept.
    return {std::uint8_t(color.red >> 8), std::uint8_t(color.green >> 8), std::uint8_t(color.blue >> 8)};
  }
  return {Channel(pixel, visual_->red_mask), Channel(pixel, visual_->green_mask),
          Channel(pixel, visual_->blue_mask)};
}

int ScreenImage::Tolerance() const {
  if (visual_ == nullptr || visual_->c_class == PseudoColor) return 0;
  unsigned long narrowest =
      std::min({Top(visual_->red_mask), Top(visual_->green_mask), Top(visual_->blue_mask)});
  // With 5 bits the steps are 255 / 31 = 8 apart, so the result is 8 / 2 + 1 = 5; with 8 bits it
  // is 1.
  return static_cast<int>(255 / narrowest / 2 + 1);
}

}  // namespace x11test
