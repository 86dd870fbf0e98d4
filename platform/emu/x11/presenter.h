// Shows a region of an indexed surface in an X window through the system
// palette: with MIT-SHM where the server shares memory with us, else with
// plain XPutImage. It converts and puts only what changed: the rows the
// surface's marks name (the part of each that was drawn), everything after a
// palette change on a true-colour visual; on an indexed visual a palette
// change only rewrites the colormap. It reads the marks and leaves clearing
// them to the surface's owner (gdi::SurfaceMarks).
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <vector>

#include "platform/emu/x11/visual.h"
#include "platform/emu/x11/window_presenter.h"

namespace emu::x11 {

class Presenter final : public WindowPresenter {
 public:
  Presenter(::Display* display, ::Window window, const VisualChoice& visual, bool trySharedMemory = true);
  ~Presenter() override;
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  bool usesSharedMemory() const { return shm_.shmaddr != nullptr; }

  void Invalidate() override { shownSurface_ = nullptr; }  // the window was exposed
  bool Changed(const Frame& frame) override;
  // Shows what changed, if anything did.
  void Present(const Frame& frame) override;
  std::uint64_t PixelsConverted() const { return pixelsConverted_; }  // since it was made
  win::RECT LastPut() const { return lastPut_; }  // what the last frame put, in the window
  // The server's note that a shared-memory put has been read.
  bool HandleEvent(const XEvent& event) override;

 private:
  void MakeImage(int width, int height);
  bool AttachSharedImage(int width, int height);
  void MakePlainImage(int width, int height);
  void DropImage();
  void WaitForLastPut();
  // Converts and puts what is marked within area (or all of it), which the
  // window shows at offset.
  void ShowBands(gdi::Surface& surface, const win::RECT& area, win::POINT offset, bool everything);
  void ConvertSpan(gdi::Surface& surface, const win::RECT& area, int y, int left, int right);
  void Put(const win::RECT& part, win::POINT offset, bool last);
  bool MarksMissed(const gdi::SurfaceMarks& marks) const { return marks.clears > shownClears_ + 1; }

  ::Display* display_;
  ::Window window_;
  VisualChoice visual_;
  GC gc_;
  bool trySharedMemory_;
  int completionEvent_ = -1;
  XImage* image_ = nullptr;
  XShmSegmentInfo shm_{};
  std::vector<char> plainPixels_;
  bool putPending_ = false;
  ImageLayout layout_;
  PixelTable table_{};
  const gdi::Surface* shownSurface_ = nullptr;
  std::uint64_t shownClears_ = 0;  // the surface's marks.clears at the last presentation
  std::uint64_t pixelsConverted_ = 0;
  win::RECT lastPut_{};
  std::uint64_t shownPalette_ = 0;
  bool paletteShown_ = false;
  win::RECT shownRegion_{};
};

}  // namespace emu::x11
