// The software palette device's own interface, for the display back ends and
// the platform layer (not for the system, which uses only platform/win32.h).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/gdi/marks.h"
#include "platform/win32.h"

namespace gdi {

// A drawing call kept for later: what it draws, clipped to area (surface
// coordinates), with one colour.
struct KeptCall {
  enum class Kind : std::uint8_t { rectangle, fill, outline };
  Kind kind = Kind::rectangle;
  std::uint8_t color = 0;
  win::RECT area{};     // a rectangle's pixels; a polygon's clip
  win::POINT origin{};  // a polygon's points are shifted by it
  std::uint32_t firstPoint = 0;
  std::uint32_t pointCount = 0;
};

// What drawing into a surface and resolving it reuse (surface_work.h).
struct SurfaceWork;
struct SurfaceWorkDeleter {
  void operator()(SurfaceWork* work) const;
};

// One byte per pixel, each a system palette index.
//
// Drawing into a surface is kept and resolved only when the surface is read:
// every pixel is written at most once for all the drawing since the last
// read, with exactly the result of drawing each call at once. So nothing
// reads or writes the pixels but through the functions below, which resolve
// first: Pixels(), DrawPixels(), Marks(), SurfaceToRgb(), SurfaceToPacked().
struct Surface {
  int width = 0;  // set with ResizeSurface
  int height = 0;
  std::uint64_t generation = 0;  // bumped by every drawing call that touches it

 private:
  friend struct SurfaceStore;         // the device's own access (surface_store.h)
  std::vector<std::uint8_t> pixels_;  // width * height, row-major, as last resolved
  std::vector<KeptCall> kept_;        // in the order drawn
  std::vector<win::POINT> keptPoints_;
  SurfaceMarks marks_;
  bool keepsDrawing_ = true;
  std::unique_ptr<SurfaceWork, SurfaceWorkDeleter> work_;  // made at the first drawing that needs it
  std::uint64_t written_ = 0;                              // PixelsWritten
};

// A surface of that size (each side at least 0), all black, nothing kept,
// every row marked.
void ResizeSurface(Surface& surface, int width, int height);

// Draws what is kept, each pixel once.
void ResolveSurface(Surface& surface);

// The pixels, resolved: width * height, row-major.
std::span<const std::uint8_t> Pixels(Surface& surface);

// The pixels, resolved, to be written directly (a test's picture): every
// row is marked and the generation bumped.
std::span<std::uint8_t> DrawPixels(Surface& surface);

// The marks, after resolving; ClearMarks empties them (see SurfaceMarks).
const SurfaceMarks& Marks(Surface& surface);
void ClearMarks(Surface& surface);

// Off: every call draws at once, as the reference the tests compare with.
void KeepDrawing(Surface& surface, bool keep);

// Pixels stored into the surface by the drawing calls and the resolve since
// it was made, so tests can show that each is written once.
std::uint64_t PixelsWritten(const Surface& surface);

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
void SurfaceToRgb(Surface& surface, std::vector<Rgb>& out);

// A display's pixel layout, as its channel masks give it (an X visual's).
struct PixelFormat {
  std::uint32_t redMask, greenMask, blueMask;
};

// The system palette as pixels of that format, then the surface converted
// with one lookup a pixel (out holds width * height pixels).
void PackSystemPalette(const PixelFormat& format, std::uint32_t table[256]);
void SurfaceToPacked(Surface& surface, const std::uint32_t table[256], std::uint32_t* out);
// The same for count indices anywhere (a row or part of one).
void PackIndices(const std::uint8_t* in, std::size_t count, const std::uint32_t table[256],
                 std::uint32_t* out);

// The GetStockObject number of a stock object, else -1: lets the Windows
// build hand the platform its own stock object (a window class's brush).
int StockObjectIndex(win::HGDIOBJ object);

// Live GDI objects (pens, brushes, palettes, DCs), so tests can show no leak.
int LiveObjectCount();

// Back to the state of a new process: static colours only, no objects.
void ResetDevice();

}  // namespace gdi
