// A wl_shm buffer of 32-bit XRGB pixels that the compositor reads while it
// shows it: it must not be written until the compositor releases it. Each
// buffer also keeps what was drawn since it was last written and the palette
// generation it was converted with, so that it is brought up to date by
// itself.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <memory>

#include "platform/gdi/device.h"

namespace emu::wayland {

class ShmBuffer {
 public:
  // Null when the memory cannot be had.
  static std::unique_ptr<ShmBuffer> Make(wl_shm* shm, int width, int height);
  ~ShmBuffer();
  ShmBuffer(const ShmBuffer&) = delete;
  ShmBuffer& operator=(const ShmBuffer&) = delete;

  wl_buffer* buffer() const { return buffer_; }
  int width() const { return width_; }
  int height() const { return height_; }
  std::uint32_t* Row(int y) { return pixels_ + static_cast<std::size_t>(y) * width_; }

  bool busy() const { return busy_; }
  void Attach(wl_surface* surface);  // busy until the compositor releases it

  // What the buffer holds: valid is false until it was written whole.
  bool valid = false;
  std::uint64_t paletteGeneration = 0;
  int sourceX = 0, sourceY = 0;  // the surface point its top-left pixel shows
  // What was drawn since it was written (buffer coordinates), and the
  // surface's marks.clears when its marks were last added.
  gdi::SurfaceMarks outdated;
  std::uint64_t marksSeen = 0;

 private:
  ShmBuffer(wl_buffer* buffer, std::uint32_t* pixels, std::size_t bytes, int width, int height);
  static void Released(void* data, wl_buffer* buffer);

  wl_buffer* buffer_;
  std::uint32_t* pixels_;
  std::size_t bytes_;
  int width_, height_;
  bool busy_ = false;
};

}  // namespace emu::wayland
