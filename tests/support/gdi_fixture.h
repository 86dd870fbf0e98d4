// A surface with a DC over it, on a device reset to its start state, and a
// check at the end that the test left no GDI object behind.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/emu/testing.h"
#include "platform/win32.h"

class GdiTest : public ::testing::Test {
 protected:
  gdi::Surface surface;
  win::HDC dc = nullptr;

  void SetUp() override {
    gdi::ResetDevice();
    UseSurface(16, 8);
  }

  void TearDown() override {
    gdi::DeleteSurfaceDC(dc);
    EXPECT_EQ(gdi::LiveObjectCount(), 0) << "GDI objects leaked";
  }

  void UseSurface(int width, int height) {
    gdi::DeleteSurfaceDC(dc);
    gdi::ResizeSurface(surface, width, height);
    dc = gdi::CreateSurfaceDC(&surface, {0, 0}, {0, 0, width, height});
  }

  std::uint8_t Pixel(int x, int y) { return gdi::Pixels(surface)[std::size_t(y) * surface.width + x]; }
  std::vector<std::uint8_t> AllPixels() {
    const std::span<const std::uint8_t> pixels = gdi::Pixels(surface);
    return {pixels.begin(), pixels.end()};
  }
  void FillWith(std::uint8_t index) { std::ranges::fill(gdi::DrawPixels(surface), index); }

  gdi::Rgb Shown(int x, int y) {
    std::vector<gdi::Rgb> rgb;
    gdi::SurfaceToRgb(surface, rgb);
    return rgb[std::size_t(y) * surface.width + x];
  }

  // The surface as text, one string a row; indices not in the legend show as '?'.
  std::vector<std::string> Picture(const std::map<std::uint8_t, char>& legend) {
    std::vector<std::string> rows;
    for (int y = 0; y < surface.height; ++y) {
      std::string row;
      for (int x = 0; x < surface.width; ++x) {
        auto it = legend.find(Pixel(x, y));
        row += it != legend.end() ? it->second : '?';
      }
      rows.push_back(row);
    }
    return rows;
  }
};

// A LOGPALETTE block of count entries, as a caller lays one out in memory.
class LogPaletteBlock {
 public:
  LogPaletteBlock(
      int count, win::BYTE flags,
      const std::function<win::PALETTEENTRY(int)>& color =
          [](int) {
            return win::PALETTEENTRY{0, 0, 0, 0};
          })
      : bytes_(sizeof(win::LOGPALETTE) + sizeof(win::PALETTEENTRY) * count) {
    win::LOGPALETTE* p = Get();
    p->palVersion = 0x300;
    p->palNumEntries = static_cast<win::WORD>(count);
    for (int i = 0; i < count; ++i) {
      Entries()[i] = color(i);
      Entries()[i].peFlags = flags;
    }
  }
  win::LOGPALETTE* Get() { return reinterpret_cast<win::LOGPALETTE*>(bytes_.data()); }
  win::PALETTEENTRY* Entries() { return Get()->palPalEntry; }

 private:
  std::vector<unsigned char> bytes_;
};
