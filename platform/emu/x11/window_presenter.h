// What shows the screen surface in one of the saver's X windows: the
// software presenter (presenter.h) or the GL ES one (gl_presenter.h).
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "platform/gdi/device.h"

namespace emu::x11 {

struct Frame {
  gdi::Surface* surface = nullptr;
  win::RECT region{};                 // the part of the surface the window shows, in surface coordinates
  const gdi::Rgb* palette = nullptr;  // the 256 system palette entries
  std::uint64_t paletteGeneration = 0;
};

class WindowPresenter {
 public:
  virtual ~WindowPresenter() = default;

  virtual void Invalidate() = 0;  // the window's contents were lost
  // Reads the surface's marks (gdi::SurfaceMarks), which the caller clears.
  virtual bool Changed(const Frame& frame) = 0;
  // Shows what changed, if anything did.
  virtual void Present(const Frame& frame) = 0;
  // True for an event of the presenter's own, which it has handled.
  virtual bool HandleEvent(const XEvent& event) = 0;
  // It can show nothing more in its window: another presenter takes over.
  virtual bool lost() const { return false; }
};

// The part of the surface that region covers.
win::RECT ClipToSurface(win::RECT region, const gdi::Surface& surface);
bool SameRect(const win::RECT& a, const win::RECT& b);

}  // namespace emu::x11
