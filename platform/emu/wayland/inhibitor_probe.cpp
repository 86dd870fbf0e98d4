/*
 * Takes the input inhibitor on a short-lived connection to learn whether that is possible. One
 * round trip collects the manager through the registry listener, the next carries the request and
 * brings back a protocol error if there is one, and a failed round trip makes the answer false. No
 * connection or no manager also gives false.
 */
#include "platform/emu/wayland/inhibitor_probe.h"

#include <wayland-client.h>

#include <cstdint>
#include <cstring>

#include "wayland-protocols/wlr-input-inhibitor-unstable-v1-client-protocol.h"

namespace emu::wayland {
namespace {

void FoundGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                 std::uint32_t) {
  if (std::strcmp(interface, zwlr_input_inhibit_manager_v1_interface.name) != 0) return;
  *static_cast<zwlr_input_inhibit_manager_v1**>(data) = static_cast<zwlr_input_inhibit_manager_v1*>(
      wl_registry_bind(registry, name, &zwlr_input_inhibit_manager_v1_interface, 1));
}

void GlobalGone(void*, wl_registry*, std::uint32_t) {}

}  // namespace

bool InputInhibitorFree(const char* name) {
  wl_display* display = wl_display_connect(name);
  if (display == nullptr) return false;
  // FoundGlobal writes here through the listener's data pointer, during the first round trip
  // below.
  zwlr_input_inhibit_manager_v1* manager = nullptr;
  static const wl_registry_listener listener{FoundGlobal, GlobalGone};
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &listener, &manager);
  bool free = false;
  if (wl_display_roundtrip(display) >= 0 && manager != nullptr) {
    zwlr_input_inhibitor_v1* inhibitor = zwlr_input_inhibit_manager_v1_get_inhibitor(manager);
    // The request is only queued until this round trip, which returns a negative value if the
    // compositor ended the connection over it.
    free = wl_display_roundtrip(display) >= 0;
    zwlr_input_inhibitor_v1_destroy(inhibitor);
    free = free && wl_display_roundtrip(display) >= 0;  // given back before the saver asks for it
    zwlr_input_inhibit_manager_v1_destroy(manager);
  }
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return free;
}

}  // namespace emu::wayland
