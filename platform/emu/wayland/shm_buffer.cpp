/*
 * Makes pixel memory shared with the compositor and tracks when it is in use. Make sizes and maps
 * an anonymous file and wraps it in a wl_buffer. Attach marks the buffer busy, and the release
 * event clears that once the connection's events are dispatched.
 */
#include "platform/emu/wayland/shm_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

namespace emu::wayland {

std::unique_ptr<ShmBuffer> ShmBuffer::Make(wl_shm* shm, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  // Widened before multiplying, so the product is not computed in int. For 1920 by 1080 the stride
  // is 7680 and the size 8294400 bytes.
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  const std::size_t bytes = stride * static_cast<std::size_t>(height);
  if (bytes > 0x7FFFFFFF) return nullptr;  // a pool's size is a 32-bit int
  int fd = memfd_create("quellix-frame", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  void* memory = MAP_FAILED;
  // A new memfd is empty, and touching mapped pages beyond its end would raise SIGBUS.
  if (ftruncate(fd, static_cast<off_t>(bytes)) == 0)
    memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) {
    close(fd);
    return nullptr;
  }
  // The pool lives only as long as its buffer needs it; the compositor keeps its own mapping.
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(bytes));
  wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, width, height, static_cast<std::int32_t>(stride),
                                                WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);
  // The mapping outlives the descriptor, and libwayland duplicated it when the pool request was
  // queued.
  close(fd);
  return std::unique_ptr<ShmBuffer>(
      new ShmBuffer(buffer, static_cast<std::uint32_t*>(memory), bytes, width, height));
}

ShmBuffer::ShmBuffer(wl_buffer* buffer, std::uint32_t* pixels, std::size_t bytes, int width, int height)
    : buffer_(buffer),
      pixels_(pixels),
      bytes_(bytes),
      width_(width),
      height_(height) {
  outdated.rows.resize(static_cast<std::size_t>(height));
  static const wl_buffer_listener listener{Released};
  wl_buffer_add_listener(buffer_, &listener, this);
}

ShmBuffer::~ShmBuffer() {
  wl_buffer_destroy(buffer_);
  munmap(pixels_, bytes_);
}

void ShmBuffer::Attach(wl_surface* surface) {
  wl_surface_attach(surface, buffer_, 0, 0);
  busy_ = true;
}

void ShmBuffer::Released(void* data, wl_buffer*) { static_cast<ShmBuffer*>(data)->busy_ = false; }

}  // namespace emu::wayland
