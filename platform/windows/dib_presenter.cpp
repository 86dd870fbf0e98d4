#include "platform/windows/dib_presenter.h"

#include <cstring>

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
  shown_.assign(std::size_t(width) * std::size_t(height), 0);
}

bool DibPresenter::Changed(const gdi::Surface& surface) const {
  return !shownOnce_ || surface.generation != shownSurface_ || gdi::PaletteGeneration() != shownPalette_;
}

// Which rows go to the window: every row when everything is to be shown,
// else those whose indices differ from the ones shown last.
bool DibPresenter::RowToShow(gdi::Surface& surface, int y, bool everything) {
  const std::size_t start = std::size_t(y) * std::size_t(width_);
  const std::uint8_t* now = gdi::Pixels(surface).data() + start;
  if (!everything && std::memcmp(now, &shown_[start], std::size_t(width_)) == 0) return false;
  std::memcpy(&shown_[start], now, std::size_t(width_));
  return true;
}

void DibPresenter::Present(gdi::Surface& surface, ::HWND window) {
  if (bits_ == nullptr || surface.width != width_ || surface.height != height_) return;
  const bool paletteChanged = !shownOnce_ || gdi::PaletteGeneration() != shownPalette_;
  if (paletteChanged) gdi::PackSystemPalette(kDibFormat, table_);
  shownOnce_ = true;
  shownSurface_ = surface.generation;
  shownPalette_ = gdi::PaletteGeneration();
  ::GdiFlush();  // the bitmap's last copy is done before its pixels change
  ::HDC dc = ::GetDC(window);
  bool copied = false;
  // Each run of rows to show is converted, then copied in one piece.
  for (int y = 0; y < height_;) {
    if (!RowToShow(surface, y, paletteChanged)) {
      ++y;
      continue;
    }
    const int top = y;
    do {
      gdi::PackIndices(&shown_[std::size_t(y) * std::size_t(width_)], std::size_t(width_), table_,
                       bits_ + std::size_t(y) * std::size_t(width_));
    } while (++y < height_ && RowToShow(surface, y, paletteChanged));
    ::BitBlt(dc, 0, top, width_, y - top, memory_, 0, top, SRCCOPY);
    copied = true;
  }
  ::ReleaseDC(window, dc);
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
