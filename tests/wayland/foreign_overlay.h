// Another program's overlay layer surface that asks for the keyboard alone,
// shown before the saver starts, as a launcher or an on-screen keyboard may
// be: 100 x 100 black pixels in the middle of the output.
#pragma once

#include <memory>

#include "platform/emu/wayland/connection.h"
#include "platform/emu/wayland/shm_buffer.h"
#include "tests/wayland/headless_sway.h"

namespace waylandtest {

class ForeignOverlay {
 public:
  explicit ForeignOverlay(const HeadlessSway& sway);
  ~ForeignOverlay();
  ForeignOverlay(const ForeignOverlay&) = delete;
  ForeignOverlay& operator=(const ForeignOverlay&) = delete;

  bool shown() const { return shown_; }

 private:
  static void Configure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial, std::uint32_t,
                        std::uint32_t);

  std::unique_ptr<emu::wayland::Connection> connection_;
  wl_surface* surface_ = nullptr;
  zwlr_layer_surface_v1* layer_ = nullptr;
  std::unique_ptr<emu::wayland::ShmBuffer> buffer_;
  bool configured_ = false;
  bool shown_ = false;
};

}  // namespace waylandtest
