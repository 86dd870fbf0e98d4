#include "platform/windows/dib_presenter.h"

#include "platform/gdi/frame_pace.h"

namespace windows {
namespace {

// A 32-bit BI_RGB pixel is blue, green, red, unused in memory: 0x00RRGGBB.
constexpr gdi::PixelFormat kDibFormat{0xFF0000u, 0x00FF00u, 0x0000FFu};

int presentations = 0;

}  // namespace

DibPresenter::~DibPresenter() { Release(); }

void DibPresenter::Release() {
  if (memory_ != nullptr) {
    ::SelectObject(memory_, previousBitmap_);
    ::DeleteDC(memory_);
  }
  if (bitmap_ != nullptr) ::DeleteObject(bitmap_);
  memory_ = nullptr;
  bitmap_ = nullptr;
  bits_ = nullptr;
  width_ = height_ = 0;
}

void DibPresenter::Resize(int width, int height) {
  if (width == width_ && height == height_ && (bits_ != nullptr || width <= 0 || height <= 0)) return;
  Release();
  shownOnce_ = false;
  if (width <= 0 || height <= 0) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first, as the surface holds it
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_ = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  memory_ = ::CreateCompatibleDC(nullptr);
  if (bitmap_ == nullptr || memory_ == nullptr || bits == nullptr) {
    Release();  // shown as nothing rather than through a half-made bitmap
    return;
  }
  previousBitmap_ = ::SelectObject(memory_, bitmap_);
  bits_ = static_cast<std::uint32_t*>(bits);
  width_ = width;
  height_ = height;
}

bool DibPresenter::Changed(const gdi::Surface& surface) const {
  return !shownOnce_ || surface.generation != shownSurface_ || gdi::PaletteGeneration() != shownPalette_;
}

bool DibPresenter::Due(const gdi::Surface& surface, DWORD now, UINT refreshMs) const {
  if (!Changed(surface)) return false;
  return !shownOnce_ || gdi::FrameWait(gdi::PaletteGeneration() != shownPalette_, now - shownAt_, refreshMs) == 0;
}

void DibPresenter::Present(gdi::Surface& surface, ::HWND window) {
  if (bits_ == nullptr || surface.width != width_ || surface.height != height_) return;
  const gdi::SurfaceMarks& marks = gdi::Marks(surface);
  const std::uint8_t* pixels = gdi::Pixels(surface).data();
  // A palette change recolours every pixel; else only what was drawn changed.
  const bool everything = !shownOnce_ || gdi::PaletteGeneration() != shownPalette_;
  if (everything) gdi::PackSystemPalette(kDibFormat, table_);
  shownOnce_ = true;
  shownSurface_ = surface.generation;
  shownPalette_ = gdi::PaletteGeneration();
  shownAt_ = ::GetTickCount();
  ::GdiFlush();  // the bitmap's last copy is done before its pixels change
  ::HDC dc = ::GetDC(window);
  bool copied = false;
  // Each band of rows to show is converted (gdi::WalkMarkedBands), then
  // copied in one piece.
  gdi::WalkMarkedBands(
      marks, {0, 0, width_, height_}, everything,
      [&](int y, int left, int right) {
        const std::size_t start = std::size_t(y) * std::size_t(width_) + std::size_t(left);
        gdi::PackIndices(pixels + start, std::size_t(right - left), table_, bits_ + start);
      },
      [&](const win::RECT& band) {
        ::BitBlt(dc, band.left, band.top, band.right - band.left, band.bottom - band.top, memory_, band.left,
                 band.top, SRCCOPY);
        copied = true;
      });
  ::ReleaseDC(window, dc);
  gdi::ClearMarks(surface);  // this window is the surface's only presenter
  presentations += copied;
}

void DibPresenter::PresentAll(gdi::Surface& surface, ::HWND window) {
  if (bits_ == nullptr) return;
  if (Changed(surface)) Present(surface, window);
  ::HDC dc = ::GetDC(window);
  ::BitBlt(dc, 0, 0, width_, height_, memory_, 0, 0, SRCCOPY);
  ::ReleaseDC(window, dc);
}

int PresentationCount() { return presentations; }

}  // namespace windows
