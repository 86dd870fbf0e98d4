/*
 * Connects to the compositor, binds the globals it announces and keeps a map of its outputs. Open
 * makes two roundtrips: the first runs Global for what the registry announces, the second brings
 * the events of what that bound. Afterwards Dispatch runs the same listeners, which reach their
 * Connection through the data pointer. When a call reports that the connection failed, Failure
 * puts the display's error into words.
 */
#include "platform/emu/wayland/connection.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace emu::wayland {
namespace {

template <typename T>
T* Bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface, std::uint32_t offered,
        std::uint32_t wanted) {
  // Binding a higher version than the one offered is a protocol error, so the lower wins: offered
  // 6 and wanted 4 binds 4, offered 3 binds 3.
  return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

// $QUELLIX_WAYLAND_IGNORE names globals to take as not offered (separated
// by commas), to see the saver as on compositors without them.
bool Ignored(const char* interface) {
  const char* ignored = std::getenv("QUELLIX_WAYLAND_IGNORE");
  if (ignored == nullptr) return false;
  // Commas on both sides make whole names match: "wl_shm_x,wl_seat" becomes ",wl_shm_x,wl_seat,",
  // which holds ",wl_seat," but not ",wl_shm,".
  std::string list = std::string(",") + ignored + ",";
  return list.find(std::string(",") + interface + ",") != std::string::npos;
}

}  // namespace

std::unique_ptr<Connection> Connection::Open(const char* name, std::string* error) {
  wl_display* display = wl_display_connect(name);
  // Set before the checks below, so a compositor that lacks wl_shm still counts as reached.
  lastOpenReached_ = display != nullptr;
  if (display == nullptr) {
    // Copied at once, since later calls may change errno.
    const std::string why = std::strerror(errno);
    const char* named = name ? name : std::getenv("WAYLAND_DISPLAY");
    *error = std::string("cannot connect to the Wayland compositor at '") + (named ? named : "wayland-0") +
             "': " + why;
    return nullptr;
  }
  // Owns the display from here on, so the early returns below also disconnect it.
  std::unique_ptr<Connection> connection(new Connection(display));
  // The globals, then what the outputs tell about themselves.
  if (!connection->Roundtrip() || !connection->Roundtrip()) {
    *error = connection->Failure();
    return nullptr;
  }
  if (connection->globals_.shm == nullptr || connection->globals_.compositor == nullptr) {
    *error = "the Wayland compositor offers no shared-memory buffers (wl_shm)";
    return nullptr;
  }
  return connection;
}

Connection::Connection(wl_display* display) : display_(display) {
  // Static because libwayland keeps the pointer, not a copy, for as long as the registry lives.
  static const wl_registry_listener listener{Global, GlobalRemove};
  registry_ = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_, &listener, this);
}

Connection::~Connection() {
  // Left to the member destructors, the outputs would go only after wl_display_disconnect.
  outputs_.clear();
  const Globals& g = globals_;
  if (g.xdgOutputManager) zxdg_output_manager_v1_destroy(g.xdgOutputManager);
  if (g.wmBase) xdg_wm_base_destroy(g.wmBase);
  if (g.sessionLockManager) ext_session_lock_manager_v1_destroy(g.sessionLockManager);
  if (g.inputInhibitManager) zwlr_input_inhibit_manager_v1_destroy(g.inputInhibitManager);
  if (g.layerShell) zwlr_layer_shell_v1_destroy(g.layerShell);
  if (g.seat) wl_seat_destroy(g.seat);
  if (g.shm) wl_shm_destroy(g.shm);
  if (g.compositor) wl_compositor_destroy(g.compositor);
  wl_registry_destroy(registry_);
  wl_display_disconnect(display_);
}

void Connection::Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                        std::uint32_t version) {
  auto* self = static_cast<Connection*>(data);
  if (Ignored(interface)) return;
  Globals& g = self->globals_;
  std::string which = interface;
  if (which == wl_compositor_interface.name && !g.compositor) {
    g.compositor = Bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
  } else if (which == wl_shm_interface.name && !g.shm) {
    g.shm = Bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
  } else if (which == wl_seat_interface.name && self->seatName_ == 0) {
    // Only noted here, for BindSeat to bind later. Zero means no seat yet, so a second seat is
    // passed over.
    self->seatName_ = name;
    self->seatVersion_ = version;
  } else if (which == zwlr_layer_shell_v1_interface.name) {
    g.layerShell = Bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface, version, 4);
  } else if (which == zwlr_input_inhibit_manager_v1_interface.name) {
    g.inputInhibitManager = Bind<zwlr_input_inhibit_manager_v1>(
        registry, name, &zwlr_input_inhibit_manager_v1_interface, version, 1);
  } else if (which == ext_session_lock_manager_v1_interface.name) {
    g.sessionLockManager =
        Bind<ext_session_lock_manager_v1>(registry, name, &ext_session_lock_manager_v1_interface, version, 1);
  } else if (which == xdg_wm_base_interface.name) {
    static const xdg_wm_base_listener listener{
        [](void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); }};
    g.wmBase = Bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, 1);
    xdg_wm_base_add_listener(g.wmBase, &listener, nullptr);
  } else if (which == zxdg_output_manager_v1_interface.name) {
    g.xdgOutputManager =
        Bind<zxdg_output_manager_v1>(registry, name, &zxdg_output_manager_v1_interface, version, 3);
    // Globals come in any order: outputs announced before the manager are caught up here, later
    // ones in AddOutput.
    for (auto& [id, output] : self->outputs_) output->UseXdgOutput(g.xdgOutputManager);
  } else if (which == wl_output_interface.name) {
    self->AddOutput(name, version);
  }
}

wl_seat* Connection::BindSeat() {
  if (seatName_ != 0 && globals_.seat == nullptr)
    globals_.seat = Bind<wl_seat>(registry_, seatName_, &wl_seat_interface, seatVersion_, 5);
  return globals_.seat;
}

void Connection::AddOutput(std::uint32_t name, std::uint32_t version) {
  auto* output = Bind<wl_output>(registry_, name, &wl_output_interface, version, 3);
  // The callback holds a bare this, which stays good because outputs_ owns the Output and the
  // destructor clears it first.
  auto added = std::make_unique<Output>(name, output, [this](Output& changed) { OutputChanged(changed); });
  if (globals_.xdgOutputManager) added->UseXdgOutput(globals_.xdgOutputManager);
  outputs_[name] = std::move(added);
}

void Connection::OutputChanged(Output& output) {
  // Nothing is told while the output's rectangle is empty, nor before SetOutputEvents; outputs
  // found during Open are to be read from outputs().
  if (output.ready() && outputEvents_.changed) outputEvents_.changed(output);
}

void Connection::GlobalRemove(void* data, wl_registry*, std::uint32_t name) {
  auto* self = static_cast<Connection*>(data);
  auto found = self->outputs_.find(name);
  if (found == self->outputs_.end()) return;
  if (self->outputEvents_.gone) self->outputEvents_.gone(name);
  self->outputs_.erase(found);
}

// The way libwayland wants a client that polls the descriptor itself to read.
bool Connection::Dispatch() {
  // This fails while events are still queued, so they are handled first. Once it succeeds, the
  // read must be either done or cancelled.
  while (wl_display_prepare_read(display_) != 0) {
    if (wl_display_dispatch_pending(display_) < 0) return false;
  }
  Flush();
  pollfd ready{fd(), POLLIN, 0};
  // A timeout of 0 only looks. A hang-up counts as ready too, so the read runs and reports the
  // failure.
  if (poll(&ready, 1, 0) > 0) {
    if (wl_display_read_events(display_) < 0) return false;
  } else {
    wl_display_cancel_read(display_);
  }
  // Reading only queues the events; their listeners run here, and the flush sends what they
  // requested, such as a pong.
  return wl_display_dispatch_pending(display_) >= 0 && Flush();
}

// A full socket keeps the rest for the next time; only a failure counts.
bool Connection::Flush() { return wl_display_flush(display_) >= 0 || errno == EAGAIN; }

bool Connection::Roundtrip() { return wl_display_roundtrip(display_) >= 0; }

std::string Connection::Failure() const {
  int code = wl_display_get_error(display_);
  // Only EPROTO comes with an interface and a protocol error code; other values are plain errno
  // codes.
  if (code != EPROTO)
    return std::string("lost the connection to the Wayland compositor: ") + std::strerror(code);
  const wl_interface* interface = nullptr;
  std::uint32_t id = 0;
  std::uint32_t error = wl_display_get_protocol_error(display_, &interface, &id);
  return std::string("the Wayland compositor refused a request: ") + (interface ? interface->name : "?") +
         " error " + std::to_string(error);
}

}  // namespace emu::wayland
