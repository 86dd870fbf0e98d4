#include "platform/emu/x11/presenter.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/emu/x11/x_errors.h"

namespace emu::x11 {

Presenter::Presenter(::Display* display, ::Window window, const VisualChoice& visual, bool trySharedMemory)
    : display_(display),
      window_(window),
      visual_(visual),
      gc_(XCreateGC(display, window, 0, nullptr)),
      trySharedMemory_(trySharedMemory && XShmQueryExtension(display)) {
  // The server assigns extension event numbers at run time, so the type is the extension's base
  // plus an offset.
  if (trySharedMemory_) completionEvent_ = XShmGetEventBase(display) + ShmCompletion;
}

Presenter::~Presenter() {
  DropImage();
  XFreeGC(display_, gc_);
}

bool Presenter::Changed(const Frame& frame) {
  if (!paletteShown_ || gdi::PaletteGeneration() != shownPalette_) return true;
  if (shownSurface_ != frame.surface || !SameRect(shownRegion_, frame.region)) return true;
  const gdi::SurfaceMarks& marks = gdi::Marks(*frame.surface);
  if (MarksMissed(marks)) return true;
  return gdi::MarksTouch(marks, ClipToSurface(frame.region, *frame.surface));
}

void Presenter::Present(const Frame& frame) {
  const bool somethingChanged = Changed(frame);
  const gdi::SurfaceMarks& marks = gdi::Marks(*frame.surface);
  const bool missed = MarksMissed(marks);
  shownClears_ = marks.clears;
  if (!somethingChanged) return;
  std::uint64_t palette = gdi::PaletteGeneration();
  bool paletteChanged = !paletteShown_ || palette != shownPalette_;
  bool sameSource = shownSurface_ == frame.surface && SameRect(shownRegion_, frame.region);
  shownSurface_ = frame.surface;
  shownRegion_ = frame.region;
  shownPalette_ = palette;
  paletteShown_ = true;

  win::RECT area = ClipToSurface(frame.region, *frame.surface);
  int width = area.right - area.left, height = area.bottom - area.top;
  if (width <= 0 || height <= 0) return;
  bool newImage = image_ == nullptr || image_->width != width || image_->height != height;
  if (newImage) MakeImage(width, height);
  if (paletteChanged || newImage) FillPixelTable(visual_, table_);
  if (paletteChanged && visual_.indexed) StoreSystemPalette(display_, visual_);

  // A palette change recolours every pixel of a true-colour image; else only
  // the rows drawn since the last time need converting and putting.
  bool everything = newImage || !sameSource || missed || (paletteChanged && !visual_.indexed);
  WaitForLastPut();  // before the image changes
  lastPut_ = {};
  ShowBands(*frame.surface, area, {area.left - frame.region.left, area.top - frame.region.top}, everything);
  XFlush(display_);
}

// Each band of marked rows (gdi::WalkMarkedBands) is converted and put on its
// own: a band taken whole is put full width, which the X server copies in one
// piece.
void Presenter::ShowBands(gdi::Surface& surface, const win::RECT& area, win::POINT offset, bool everything) {
  std::optional<win::RECT> held;  // the last band's put, sent once it is known to be the last
  gdi::WalkMarkedBands(
      gdi::Marks(surface), area, everything,
      [&](int y, int left, int right) { ConvertSpan(surface, area, y, left, right); },
      [&](const win::RECT& band) {
        if (held) Put(*held, offset, false);
        held = {band.left - area.left, band.top - area.top, band.right - area.left, band.bottom - area.top};
      });
  if (held) Put(*held, offset, true);
}

// The image rectangle part, at its place in the window: a window partly off
// the screen shows the surface from its visible part on (offset). The
// server's note that it has read the shared image is asked for with the
// frame's last put.
void Presenter::Put(const win::RECT& part, win::POINT offset, bool last) {
  const int x = offset.x + part.left, y = offset.y + part.top;
  const auto w = static_cast<unsigned>(part.right - part.left), h = static_cast<unsigned>(part.bottom - part.top);
  gdi::Widen(lastPut_, {x, y, x + int(w), y + int(h)});
  if (usesSharedMemory()) {
    XShmPutImage(display_, window_, gc_, image_, part.left, part.top, x, y, w, h, last ? True : False);
    putPending_ = true;
  } else {
    XPutImage(display_, window_, gc_, image_, part.left, part.top, x, y, w, h);
  }
}

bool Presenter::HandleEvent(const XEvent& event) {
  if (event.type != completionEvent_ || event.xany.window != window_) return false;
  putPending_ = false;
  return true;
}

// The shared image must not change while the server may still be reading it.
void Presenter::WaitForLastPut() {
  if (!putPending_) return;
  XSync(display_, False);
  XEvent done;
  // Taken off the queue here; left there, this old note would reach HandleEvent later and clear
  // putPending_ for a newer put.
  XCheckTypedWindowEvent(display_, window_, completionEvent_, &done);
  putPending_ = false;  // after the sync the server has read it, whether or not the note came
}

// Columns [left, right) of surface row y into the image, which shows area. An
// indexed image of one byte a pixel holds the indices themselves: copying is
// the conversion.
void Presenter::ConvertSpan(gdi::Surface& surface, const win::RECT& area, int y, int left, int right) {
  const std::uint8_t* in = gdi::Pixels(surface).data() + std::size_t(y) * std::size_t(surface.width) + left;
  std::uint8_t* out = reinterpret_cast<std::uint8_t*>(image_->data) +
                      static_cast<std::size_t>(y - area.top) * image_->bytes_per_line;
  const int bytes = layout_.bitsPerPixel / 8, first = left - area.left;
  if (visual_.indexed && bytes == 1) {
    std::memcpy(out + first, in, std::size_t(right - left));
  } else {
    ConvertRow(layout_, table_, in, right - left, out + first * bytes);
  }
  pixelsConverted_ += std::uint64_t(right - left);
}

void Presenter::MakeImage(int width, int height) {
  DropImage();
  if (!trySharedMemory_ || !AttachSharedImage(width, height)) MakePlainImage(width, height);
  // Read from the image just made, since the server decides its pixel size and byte order.
  layout_ = LayoutOf(*image_);
}

bool Presenter::AttachSharedImage(int width, int height) {
  image_ = XShmCreateImage(display_, visual_.visual, visual_.depth, ZPixmap, nullptr, &shm_, width, height);
  if (image_ == nullptr) return false;
  shm_.shmid =
      shmget(IPC_PRIVATE, static_cast<std::size_t>(image_->bytes_per_line) * height, IPC_CREAT | 0600);
  void* address = shm_.shmid < 0 ? reinterpret_cast<void*>(-1) : shmat(shm_.shmid, nullptr, 0);
  bool attached = address != reinterpret_cast<void*>(-1);
  if (attached) {
    shm_.shmaddr = image_->data = static_cast<char*>(address);
    shm_.readOnly = False;
    // XShmAttach only queues a request, so a refusal shows up in the trap's result and not in the
    // call.
    ErrorTrap trap(display_);  // refused on a remote display
    XShmAttach(display_, &shm_);
    attached = trap.Finish() == Success;
  }
  if (shm_.shmid >= 0) shmctl(shm_.shmid, IPC_RMID, nullptr);  // freed once both sides let go
  if (attached) return true;
  // Still null when the segment was never mapped.
  if (shm_.shmaddr != nullptr) shmdt(shm_.shmaddr);
  shm_ = {};
  image_->data = nullptr;
  XDestroyImage(image_);
  image_ = nullptr;
  // Later sizes go straight to a plain image instead of failing here again.
  trySharedMemory_ = false;
  return false;
}

void Presenter::MakePlainImage(int width, int height) {
  // Made without data first: Xlib works out bytes_per_line from the 32-bit padding, and the buffer
  // needs it. At 8 bits a pixel, a width of 101 takes 104 bytes a row.
  image_ = XCreateImage(display_, visual_.visual, visual_.depth, ZPixmap, 0, nullptr, width, height, 32, 0);
  plainPixels_.assign(static_cast<std::size_t>(image_->bytes_per_line) * height, 0);
  image_->data = plainPixels_.data();
}

void Presenter::DropImage() {
  if (image_ == nullptr) return;
  if (usesSharedMemory()) {
    // The order matters: the last put is finished, the server detaches, and the sync sees that
    // through before the mapping goes.
    WaitForLastPut();
    XShmDetach(display_, &shm_);
    XSync(display_, False);
    shmdt(shm_.shmaddr);
    shm_ = {};
  }
  // XDestroyImage would free a plain image's data, which belongs to plainPixels_.
  image_->data = nullptr;
  XDestroyImage(image_);
  image_ = nullptr;
}

}  // namespace emu::x11
