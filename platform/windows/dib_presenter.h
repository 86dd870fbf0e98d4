// Shows an indexed surface in a window of the Windows build: one 32-bit
// top-down DIB section of the window's size, held by a memory DC, into which
// the rows that changed are converted through the system palette, and from
// which only those rows are copied to the window. After a palette change
// every row is converted and copied. Nothing is allocated per frame.
#pragma once

#include <cstdint>
#include <vector>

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
  // The changed rows (all after a palette change), copied to the window.
  void Present(gdi::Surface& surface, ::HWND window);
  // Everything, as when the window was uncovered.
  void PresentAll(gdi::Surface& surface, ::HWND window);

 private:
  bool RowToShow(gdi::Surface& surface, int y, bool everything);
  void Release();

  int width_ = 0, height_ = 0;
  ::HDC memory_ = nullptr;
  ::HBITMAP bitmap_ = nullptr;
  ::HGDIOBJ previousBitmap_ = nullptr;
  std::uint32_t* bits_ = nullptr;    // the DIB section's pixels, rows top first
  std::vector<std::uint8_t> shown_;  // the indices the DIB shows
  std::uint32_t table_[256] = {};    // the system palette in the DIB's pixel format
  std::uint64_t shownSurface_ = 0;
  std::uint64_t shownPalette_ = 0;
  bool shownOnce_ = false;
};

}  // namespace windows
