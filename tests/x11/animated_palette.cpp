/*
 * Puts the palette device into the state the presenters are tested against. The constructor resets
 * the device, then selects and realizes a palette through a DC on a one-pixel surface; AnimateTo
 * then recolours the entries in place. The device state lies outside the object, which is why
 * SystemColors takes no argument and copies whatever is current.
 */
#include "tests/x11/animated_palette.h"

#include <algorithm>
#include <vector>

namespace x11test {
namespace {

// 235 animated entries of the saver's kind, coloured from seed.
std::vector<win::PALETTEENTRY> Entries(int seed) {
  std::vector<win::PALETTEENTRY> entries(235);
  for (int i = 0; i < 235; ++i) {
    // PC_RESERVED is what lets AnimatePalette change an entry. The casts wrap modulo 256: entry
    // 100 with seed 5 gets red 105, green 155 and blue 715 - 512 = 203.
    entries[i] = {static_cast<win::BYTE>(i + seed), static_cast<win::BYTE>(255 - i),
                  static_cast<win::BYTE>(i * 7 + seed * 3), win::PC_RESERVED};
  }
  return entries;
}

}  // namespace

AnimatedPalette::AnimatedPalette() {
  gdi::ResetDevice();
  gdi::ResizeSurface(scratch_, 1, 1);
  std::vector<win::PALETTEENTRY> entries = Entries(0);
  std::vector<std::uint8_t> block(sizeof(win::LOGPALETTE) + entries.size() * sizeof(win::PALETTEENTRY));
  auto* logical = reinterpret_cast<win::LOGPALETTE*>(block.data());
  logical->palVersion = 0x300;
  logical->palNumEntries = static_cast<win::WORD>(entries.size());
  std::copy(entries.begin(), entries.end(), logical->palPalEntry);
  palette_ = win::CreatePalette(logical);
  dc_ = gdi::CreateSurfaceDC(&scratch_, {0, 0}, {0, 0, 1, 1});
  previous_ = win::SelectPalette(dc_, palette_, win::FALSE);
  win::RealizePalette(dc_);
}

AnimatedPalette::~AnimatedPalette() {
  // The old palette goes back first, because a palette should not be deleted while a DC has it
  // selected.
  win::SelectPalette(dc_, previous_, win::FALSE);
  win::DeleteObject(palette_);
  gdi::DeleteSurfaceDC(dc_);
}

void AnimatedPalette::AnimateTo(int seed) {
  std::vector<win::PALETTEENTRY> entries = Entries(seed);
  win::AnimatePalette(palette_, 0, static_cast<win::UINT>(entries.size()), entries.data());
}

std::array<gdi::Rgb, 256> SystemColors() {
  std::array<gdi::Rgb, 256> colors{};
  std::copy(gdi::SystemPalette(), gdi::SystemPalette() + 256, colors.begin());
  return colors;
}

gdi::Surface MakeSurface(int width, int height) {
  gdi::Surface surface;
  gdi::ResizeSurface(surface, width, height);
  std::span<std::uint8_t> pixels = gdi::DrawPixels(surface);
  for (int y = 0; y < height; ++y) {
    // Rows follow each other without padding, and indices wrap at 256: x = 300 in row 0 gives 44.
    for (int x = 0; x < width; ++x) pixels[y * width + x] = static_cast<std::uint8_t>(x + 3 * y);
  }
  return surface;
}

}  // namespace x11test
