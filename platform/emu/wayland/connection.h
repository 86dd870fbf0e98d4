// The connection to the Wayland compositor: the globals the saver uses, the
// outputs as they come and go, and reading events without ever blocking.
#pragma once

#include <wayland-client.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/emu/wayland/layer_shell.h"
#include "platform/emu/wayland/output.h"
#include "wayland-protocols/ext-session-lock-v1-client-protocol.h"
#include "wayland-protocols/wlr-input-inhibitor-unstable-v1-client-protocol.h"
#include "wayland-protocols/xdg-shell-client-protocol.h"

namespace emu::wayland {

// Null where the compositor does not offer it.
struct Globals {
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  wl_seat* seat = nullptr;  // once BindSeat was called
  zwlr_layer_shell_v1* layerShell = nullptr;
  zwlr_input_inhibit_manager_v1* inputInhibitManager = nullptr;
  ext_session_lock_manager_v1* sessionLockManager = nullptr;
  xdg_wm_base* wmBase = nullptr;
  zxdg_output_manager_v1* xdgOutputManager = nullptr;
};

class Connection {
 public:
  struct OutputEvents {
    std::function<void(Output&)> changed;     // told its place and size, at first or again
    std::function<void(std::uint32_t)> gone;  // by the registry's name, before it is destroyed
  };

  // name: the display to connect to; nullptr for $WAYLAND_DISPLAY. Null with
  // *error when there is none or it lacks what every saver needs (wl_shm).
  static std::unique_ptr<Connection> Open(const char* name, std::string* error);
  // Whether the last Open reached a compositor at all: a stale name points
  // where nobody listens.
  static bool LastOpenReached() { return lastOpenReached_; }
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  wl_display* display() const { return display_; }
  const Globals& globals() const { return globals_; }
  const std::map<std::uint32_t, std::unique_ptr<Output>>& outputs() const { return outputs_; }
  void SetOutputEvents(OutputEvents events) { outputEvents_ = std::move(events); }
  int fd() const { return wl_display_get_fd(display_); }
  // The seat, bound only now so that its first events reach the listener
  // about to be added; null when there is none.
  wl_seat* BindSeat();

  // Reads and handles what arrived, without waiting; false when the
  // connection failed (Failure says why).
  bool Dispatch();
  bool Flush();
  bool Roundtrip();
  std::string Failure() const;

 private:
  static inline bool lastOpenReached_ = true;
  explicit Connection(wl_display* display);
  static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t version);
  static void GlobalRemove(void* data, wl_registry* registry, std::uint32_t name);
  void AddOutput(std::uint32_t name, std::uint32_t version);
  void OutputChanged(Output& output);

  wl_display* display_;
  wl_registry* registry_ = nullptr;
  Globals globals_;
  std::uint32_t seatName_ = 0, seatVersion_ = 0;
  std::map<std::uint32_t, std::unique_ptr<Output>> outputs_;
  OutputEvents outputEvents_;
};

}  // namespace emu::wayland
