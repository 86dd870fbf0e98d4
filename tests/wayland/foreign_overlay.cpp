/*
 * Follows the layer-shell handshake: a first commit without a buffer, a roundtrip that brings the
 * configure event, its acknowledgement in Configure, and only then the commit with the buffer. Any
 * failure on the way returns early and leaves shown_ false.
 */
#include "tests/wayland/foreign_overlay.h"

#include <string>

namespace waylandtest {

constexpr int kSide = 100;

ForeignOverlay::ForeignOverlay(const HeadlessSway& sway) {
  std::string error;
  connection_ = emu::wayland::Connection::Open((sway.runtimeDir() + "/" + sway.socketName()).c_str(), &error);
  if (!connection_ || !connection_->globals().layerShell) return;
  const emu::wayland::Globals& g = connection_->globals();
  surface_ = wl_compositor_create_surface(g.compositor);
  layer_ = zwlr_layer_shell_v1_get_layer_surface(g.layerShell, surface_, nullptr, ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY,
                                                 "launcher");
  // Static because libwayland keeps the pointer and does not copy the listener.
  static const zwlr_layer_surface_v1_listener listener{Configure, [](void*, zwlr_layer_surface_v1*) {}};
  zwlr_layer_surface_v1_add_listener(layer_, &listener, this);
  zwlr_layer_surface_v1_set_size(layer_, kSide, kSide);
  zwlr_layer_surface_v1_set_keyboard_interactivity(layer_, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
  wl_surface_commit(surface_);
  buffer_ = emu::wayland::ShmBuffer::Make(g.shm, kSide, kSide);
  // Configure runs inside this roundtrip. Attaching a buffer before the configure event is
  // acknowledged is a protocol error.
  if (!buffer_ || !connection_->Roundtrip() || !configured_) return;
  buffer_->Attach(surface_);
  wl_surface_damage(surface_, 0, 0, kSide, kSide);
  wl_surface_commit(surface_);
  shown_ = connection_->Roundtrip();
}

ForeignOverlay::~ForeignOverlay() {
  // The layer role goes before its surface, and the last roundtrip makes sure the compositor has
  // handled the removal before the destructor returns.
  if (layer_) zwlr_layer_surface_v1_destroy(layer_);
  if (surface_) wl_surface_destroy(surface_);
  buffer_.reset();
  if (connection_) connection_->Roundtrip();
}

void ForeignOverlay::Configure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial, std::uint32_t,
                               std::uint32_t) {
  zwlr_layer_surface_v1_ack_configure(layer, serial);
  static_cast<ForeignOverlay*>(data)->configured_ = true;
}

}  // namespace waylandtest
