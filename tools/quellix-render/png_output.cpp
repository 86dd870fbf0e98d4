/*
 * Writes a Picture through libpng's simplified API, with the pixel indices passed on as they are
 * and the palette as the colour map.
 */
#include "tools/quellix-render/png_output.h"

#include <png.h>

#include <array>

namespace {

// The palette as red, green, blue bytes, the layout of the PNG colour table.
std::array<std::uint8_t, 256 * 3> PaletteBytes(const Picture& picture) {
  std::array<std::uint8_t, 256 * 3> bytes{};
  for (int i = 0; i < 256; ++i) {
    bytes[3 * i] = picture.palette[i].r;
    bytes[3 * i + 1] = picture.palette[i].g;
    bytes[3 * i + 2] = picture.palette[i].b;
  }
  return bytes;
}

}  // namespace

bool WriteIndexedPng(std::FILE* file, const Picture& picture, std::string& error) {
  std::array<std::uint8_t, 256 * 3> colormap = PaletteBytes(picture);
  // Zeroed because libpng wants the opaque pointer null before the first call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(picture.width);
  image.height = png_uint_32(picture.height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 256;
  // The 0 asks for no conversion to 8 bits; the row stride equals the width, one byte a pixel.
  if (png_image_write_to_stdio(&image, file, 0, picture.indices, picture.width, colormap.data())) return true;
  error = std::string("cannot make the PNG: ") + image.message;
  png_image_free(&image);
  return false;
}
