// The software palette device's own interface, for the display back ends and
// the platform layer (not for the system, which uses only platform/win32.h).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win32.h"

namespace gdi {

// One byte per pixel, each a system palette index.
struct Surface {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height, row-major
  std::uint64_t generation = 0;      // bumped by every drawing call that touches it
};

struct Rgb {
  std::uint8_t r, g, b;
};

// A drawing context over a part of a surface: drawing at (x, y) lands on the
// surface at origin + (x, y), clipped to clip (surface coordinates).
win::HDC CreateSurfaceDC(Surface* surface, win::POINT origin, win::RECT clip);
void DeleteSurfaceDC(win::HDC dc);
void SetSurfaceDCArea(win::HDC dc, win::POINT origin, win::RECT clip);  // window moved or resized
void SetPaletteSupport(win::HDC dc, bool supported);  // RC_PALETTE in RASTERCAPS; on by default

// The 256-entry system palette: 0..9 and 246..255 are the static colours.
const Rgb* SystemPalette();

// Bumped whenever the system palette changes, so that a back end presents
// only when something changed (with Surface::generation).
std::uint64_t PaletteGeneration();

// Converts the surface through the current system palette.
void SurfaceToRgb(const Surface& surface, std::vector<Rgb>& out);

// A display's pixel layout, as its channel masks give it (an X visual's).
struct PixelFormat {
  std::uint32_t redMask, greenMask, blueMask;
};

// The system palette as pixels of that format, then the surface converted
// with one lookup a pixel (out holds width * height pixels).
void PackSystemPalette(const PixelFormat& format, std::uint32_t table[256]);
void SurfaceToPacked(const Surface& surface, const std::uint32_t table[256], std::uint32_t* out);

// The GetStockObject number of a stock object, else -1: lets the Windows
// build hand the platform its own stock object (a window class's brush).
int StockObjectIndex(win::HGDIOBJ object);

// Live GDI objects (pens, brushes, palettes, DCs), so tests can show no leak.
int LiveObjectCount();

// Back to the state of a new process: static colours only, no objects.
void ResetDevice();

}  // namespace gdi
