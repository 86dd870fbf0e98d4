// One surface over one output, showing its part of the screen surface: an
// overlay layer surface (above every window, the keyboard ours alone), a lock
// surface of a session lock, or, where the compositor has neither, a
// full-screen toplevel window. Frames go into two wl_shm buffers in turn and
// follow the compositor's frame callbacks: while the last frame is not yet
// shown, a new one waits for it.
#pragma once

#include <wayland-client.h>

#include <array>
#include <memory>
#include <string>

#include "platform/emu/wayland/connection.h"
#include "platform/emu/wayland/frame_writer.h"
#include "platform/emu/wayland/shm_buffer.h"

namespace emu::wayland {

enum class CoverKind { kLayer, kLockSurface, kToplevel };

class Cover {
 public:
  // lock: the session lock, for kLockSurface.
  Cover(const Globals& globals, const Output& output, CoverKind kind, ext_session_lock_v1* lock,
        const std::string& title);
  ~Cover();
  Cover(const Cover&) = delete;
  Cover& operator=(const Cover&) = delete;

  std::uint32_t outputName() const { return outputName_; }
  wl_surface* surface() const { return surface_; }
  bool closed() const { return closed_; }                  // the compositor took it away
  bool closeRequested() const { return closeRequested_; }  // a toplevel's close button or key

  // Shows source (a part of screen; the buffer's size at most) when the
  // last frame has been shown, else once it has.
  void Present(gdi::Surface& screen, const win::RECT& source, const std::uint32_t table[256],
               std::uint64_t paletteGeneration);
  int framesCommitted() const { return framesCommitted_; }

 private:
  void MakeLayerSurface(const Globals& globals, const Output& output);
  void MakeLockSurface(ext_session_lock_v1* lock, const Output& output);
  void MakeToplevel(const Globals& globals, const Output& output, const std::string& title);
  void Configured(int width, int height);
  ShmBuffer* FreeBuffer();
  void Commit(ShmBuffer& buffer, RowBand written);
  static void LayerConfigure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial,
                             std::uint32_t width, std::uint32_t height);
  static void LayerClosed(void* data, zwlr_layer_surface_v1*);
  static void LockConfigure(void* data, ext_session_lock_surface_v1* lock, std::uint32_t serial,
                            std::uint32_t width, std::uint32_t height);
  static void SurfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial);
  static void ToplevelConfigure(void* data, xdg_toplevel*, std::int32_t width, std::int32_t height,
                                wl_array*);
  static void ToplevelClose(void* data, xdg_toplevel*);
  static void FrameDone(void* data, wl_callback* callback, std::uint32_t);

  wl_shm* shm_;
  std::uint32_t outputName_;
  win::POINT outputSize_;
  wl_surface* surface_;
  zwlr_layer_surface_v1* layerSurface_ = nullptr;
  ext_session_lock_surface_v1* lockSurface_ = nullptr;
  xdg_surface* xdgSurface_ = nullptr;
  xdg_toplevel* toplevel_ = nullptr;
  win::POINT pendingSize_{};  // a toplevel's, until its surface's configure
  win::POINT size_{};
  std::array<std::unique_ptr<ShmBuffer>, 2> buffers_;
  wl_callback* frameCallback_ = nullptr;
  bool frameWaiting_ = false;  // a presentation came while the last frame was on its way
  RowBand lastWritten_;
  int framesCommitted_ = 0;
  bool closed_ = false;
  bool closeRequested_ = false;
};

}  // namespace emu::wayland
