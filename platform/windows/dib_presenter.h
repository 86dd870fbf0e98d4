// Shows an indexed surface in a window of the Windows build: one 32-bit
// top-down DIB section of the window's size, held by a memory DC, into which
// what the surface's marks name is converted through the system palette, and
// from which only those rows are copied to the window. After a palette change
// every row is converted and copied. The window is the surface's only
// presenter: it clears the marks after each presentation (gdi::SurfaceMarks).
// Nothing is allocated per frame.
#pragma once

#include <cstdint>

#include "platform/gdi/device.h"
#include "platform/windows/native.h"

namespace windows {

class DibPresenter {
 public:
  DibPresenter() = default;
  ~DibPresenter();
  DibPresenter(const DibPresenter&) = delete;
  DibPresenter& operator=(const DibPresenter&) = delete;

  // Made again for a surface of another size; the next presentation shows everything.
  void Resize(int width, int height);
  // Whether the surface or the palette changed since the last presentation.
  bool Changed(const gdi::Surface& surface) const;
  // Whether a change is to be shown now, at the tick count now on a display
  // that refreshes every refreshMs (gdi::FrameWait).
  bool Due(const gdi::Surface& surface, DWORD now, UINT refreshMs) const;
  // The marked rows (all after a palette change), copied to the window.
  void Present(gdi::Surface& surface, ::HWND window);
  // Everything, as when the window was uncovered.
  void PresentAll(gdi::Surface& surface, ::HWND window);

 private:
  void Release();

  int width_ = 0, height_ = 0;
  ::HDC memory_ = nullptr;
  ::HBITMAP bitmap_ = nullptr;
  ::HGDIOBJ previousBitmap_ = nullptr;
  std::uint32_t* bits_ = nullptr;  // the DIB section's pixels, rows top first
  std::uint32_t table_[256] = {};  // the system palette in the DIB's pixel format
  std::uint64_t shownSurface_ = 0;
  std::uint64_t shownPalette_ = 0;
  DWORD shownAt_ = 0;  // the tick count of the last presentation
  bool shownOnce_ = false;
};

}  // namespace windows
