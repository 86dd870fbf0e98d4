// Shows a region of an indexed surface in an X window through the system
// palette: with MIT-SHM where the server shares memory with us, else with
// plain XPutImage. It puts only what changed: the part drawn since the last
// time, everything after a palette change, and on an indexed visual a palette
// change only rewrites the colormap.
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

  void Invalidate() override { shownSurface_ = nullptr; }
  bool Changed(const Frame& frame) const override;
  void Present(const Frame& frame) override;
  // The server's note that a shared-memory put has been read.
  bool HandleEvent(const XEvent& event) override;

 private:
  void MakeImage(int width, int height);
  bool AttachSharedImage(int width, int height);
  void MakePlainImage(int width, int height);
  void DropImage();
  void WaitForLastPut();
  // Converts what changed in area (or everything); the image rectangle converted.
  win::RECT ConvertChanges(const gdi::Surface& surface, const win::RECT& area, bool everything);

  ::Display* display_;
  ::Window window_;
  VisualChoice visual_;
  GC gc_;
  bool trySharedMemory_;
  int completionEvent_ = -1;
  XImage* image_ = nullptr;
  XShmSegmentInfo shm_{};
  std::vector<char> plainPixels_;
  std::vector<std::uint8_t> shownPixels_;  // the indices a converted image shows
  bool putPending_ = false;
  ImageLayout layout_;
  PixelTable table_{};
  const gdi::Surface* shownSurface_ = nullptr;
  std::uint64_t shownGeneration_ = 0;
  std::uint64_t shownPalette_ = 0;
  bool paletteShown_ = false;
  win::RECT shownRegion_{};
};

}  // namespace emu::x11
