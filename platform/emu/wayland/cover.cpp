/*
 * Puts the saver's picture on one output through a wl_surface with one of three roles. The
 * constructor only creates the role; the compositor's configure event, acknowledged first, leads
 * to Configured, which makes the buffers and asks for a presentation. Present then writes the
 * changed rows into a free buffer, and Commit hands it over together with a frame callback. Until
 * FrameDone clears that callback, Present only notes that a frame is wanted.
 */
#include "platform/emu/wayland/cover.h"

#include <algorithm>

#include "platform/emu/user/presentation.h"

namespace emu::wayland {
namespace {

constexpr std::uint32_t kAllEdges = ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                    ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT;

win::POINT SizeOf(const win::RECT& rect) { return {rect.right - rect.left, rect.bottom - rect.top}; }

}  // namespace

Cover::Cover(const Globals& globals, const Output& output, CoverKind kind, ext_session_lock_v1* lock,
             const std::string& title)
    : shm_(globals.shm),
      outputName_(output.name()),
      outputSize_(SizeOf(output.rect())),
      surface_(wl_compositor_create_surface(globals.compositor)) {
  switch (kind) {
    case CoverKind::kLayer:
      MakeLayerSurface(globals, output);
      break;
    case CoverKind::kLockSurface:
      MakeLockSurface(lock, output);
      break;
    case CoverKind::kToplevel:
      MakeToplevel(globals, output, title);
      break;
  }
}

Cover::~Cover() {
  // The callback holds a pointer to this cover, so it must not outlive it. The role objects go
  // before the wl_surface, and the toplevel before its xdg_surface, as the protocols demand.
  if (frameCallback_) wl_callback_destroy(frameCallback_);
  if (layerSurface_) zwlr_layer_surface_v1_destroy(layerSurface_);
  if (lockSurface_) ext_session_lock_surface_v1_destroy(lockSurface_);
  if (toplevel_) xdg_toplevel_destroy(toplevel_);
  if (xdgSurface_) xdg_surface_destroy(xdgSurface_);
  wl_surface_destroy(surface_);
}

// Anchored to every edge with no size of its own: the compositor gives it
// the whole output, over panels too (no exclusive zone is kept clear of it).
void Cover::MakeLayerSurface(const Globals& globals, const Output& output) {
  static const zwlr_layer_surface_v1_listener listener{LayerConfigure, LayerClosed};
  layerSurface_ = zwlr_layer_shell_v1_get_layer_surface(globals.layerShell, surface_, output.output(),
                                                        ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "quellix");
  zwlr_layer_surface_v1_add_listener(layerSurface_, &listener, this);
  zwlr_layer_surface_v1_set_anchor(layerSurface_, kAllEdges);
  zwlr_layer_surface_v1_set_size(layerSurface_, 0, 0);
  zwlr_layer_surface_v1_set_exclusive_zone(layerSurface_, -1);
  zwlr_layer_surface_v1_set_keyboard_interactivity(layerSurface_,
                                                   ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
  // Committed without a buffer, which asks the compositor for the first configure.
  wl_surface_commit(surface_);
}

void Cover::MakeLockSurface(ext_session_lock_v1* lock, const Output& output) {
  static const ext_session_lock_surface_v1_listener listener{LockConfigure};
  lockSurface_ = ext_session_lock_v1_get_lock_surface(lock, surface_, output.output());
  // No commit here: a lock surface is configured without one, and committing before the first
  // configure is acknowledged is a protocol error.
  ext_session_lock_surface_v1_add_listener(lockSurface_, &listener, this);
}

void Cover::MakeToplevel(const Globals& globals, const Output& output, const std::string& title) {
  static const xdg_surface_listener surfaceListener{SurfaceConfigure};
  // The null handlers belong to events of later versions; xdg_wm_base is bound at version 1, which
  // does not send them.
  static const xdg_toplevel_listener toplevelListener{ToplevelConfigure, ToplevelClose, nullptr, nullptr};
  xdgSurface_ = xdg_wm_base_get_xdg_surface(globals.wmBase, surface_);
  xdg_surface_add_listener(xdgSurface_, &surfaceListener, this);
  toplevel_ = xdg_surface_get_toplevel(xdgSurface_);
  xdg_toplevel_add_listener(toplevel_, &toplevelListener, this);
  xdg_toplevel_set_title(toplevel_, title.c_str());
  xdg_toplevel_set_app_id(toplevel_, "quellix");
  xdg_toplevel_set_fullscreen(toplevel_, output.output());
  wl_surface_commit(surface_);
}

// A new size needs new buffers; the platform then shows the saver in them.
void Cover::Configured(int width, int height) {
  // A zero size leaves the choice to the client, which takes the output's.
  if (width <= 0 || height <= 0) {
    width = outputSize_.x;
    height = outputSize_.y;
  }
  // A repeated size keeps the buffers and what they hold. Otherwise lastWritten_ is cleared too,
  // as its rows belong to the old ones.
  if (width != size_.x || height != size_.y || !buffers_[0]) {
    size_ = {width, height};
    for (auto& buffer : buffers_) buffer = ShmBuffer::Make(shm_, width, height);
    lastWritten_ = {};
  }
  RequestPresentation();
}

ShmBuffer* Cover::FreeBuffer() {
  for (auto& buffer : buffers_) {
    if (buffer && !buffer->busy()) return buffer.get();
  }
  return nullptr;
}

void Cover::Present(gdi::Surface& screen, const win::RECT& source, const std::uint32_t table[256],
                    std::uint64_t paletteGeneration) {
  if (closed_ || !buffers_[0]) return;  // not configured yet: the configure asks again
  // With a frame outstanding nothing of the picture is kept; FrameDone asks for a new presentation
  // instead of showing a stored one.
  ShmBuffer* buffer = frameCallback_ ? nullptr : FreeBuffer();
  if (buffer == nullptr) {
    frameWaiting_ = true;
    return;
  }
  RowBand written = WriteChangedRows(*buffer, screen, source, table, paletteGeneration);
  // The buffer differs from the one shown where it was written now and where
  // the one shown was written last time.
  if (written.empty() && lastWritten_.empty()) return;
  Commit(*buffer, written);
}

void Cover::Commit(ShmBuffer& buffer, RowBand written) {
  // A row that changes for one frame and then changes back shows why both bands count: the buffer
  // that missed the change needs no writing, yet the screen shows the other one, so the row is
  // damaged through lastWritten_.
  for (const RowBand& band : {written, lastWritten_}) {
    if (!band.empty()) wl_surface_damage(surface_, 0, band.top, buffer.width(), band.bottom - band.top);
  }
  lastWritten_ = written;
  buffer.Attach(surface_);
  static const wl_callback_listener listener{FrameDone};
  // Requested before the commit, because it takes effect with it.
  frameCallback_ = wl_surface_frame(surface_);
  wl_callback_add_listener(frameCallback_, &listener, this);
  wl_surface_commit(surface_);
  ++framesCommitted_;
}

void Cover::FrameDone(void* data, wl_callback* callback, std::uint32_t) {
  auto* self = static_cast<Cover*>(data);
  wl_callback_destroy(callback);
  // Cleared before asking, as Present draws nothing while it is set.
  self->frameCallback_ = nullptr;
  if (self->frameWaiting_) RequestPresentation();
  self->frameWaiting_ = false;
}

void Cover::LayerConfigure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial,
                           std::uint32_t width, std::uint32_t height) {
  zwlr_layer_surface_v1_ack_configure(layer, serial);
  static_cast<Cover*>(data)->Configured(static_cast<int>(width), static_cast<int>(height));
}

// Only marks it: Present does nothing from now on, and the objects stay until the destructor.
void Cover::LayerClosed(void* data, zwlr_layer_surface_v1*) { static_cast<Cover*>(data)->closed_ = true; }

void Cover::LockConfigure(void* data, ext_session_lock_surface_v1* lock, std::uint32_t serial,
                          std::uint32_t width, std::uint32_t height) {
  ext_session_lock_surface_v1_ack_configure(lock, serial);
  static_cast<Cover*>(data)->Configured(static_cast<int>(width), static_cast<int>(height));
}

void Cover::SurfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial) {
  auto* self = static_cast<Cover*>(data);
  xdg_surface_ack_configure(surface, serial);
  // The toplevel's configure came before this one and left its size in pendingSize_, 0 by 0 if the
  // compositor leaves it open.
  self->Configured(self->pendingSize_.x, self->pendingSize_.y);
}

void Cover::ToplevelConfigure(void* data, xdg_toplevel*, std::int32_t width, std::int32_t height, wl_array*) {
  static_cast<Cover*>(data)->pendingSize_ = {width, height};
}

// Nothing is torn down here; presenting goes on until the owner acts on closeRequested().
void Cover::ToplevelClose(void* data, xdg_toplevel*) { static_cast<Cover*>(data)->closeRequested_ = true; }

}  // namespace emu::wayland
