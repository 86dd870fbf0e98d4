/*
 * Connects to the sway as a client of its own and asks for its input inhibitor, keeping both until
 * destruction. Global picks the manager out of the announced globals during the first roundtrip;
 * the second shows whether the request was accepted.
 */
#include "tests/wayland/input_inhibitor.h"

#include <cstring>

namespace waylandtest {
namespace {

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
  if (std::strcmp(interface, zwlr_input_inhibit_manager_v1_interface.name) != 0) return;
  *static_cast<zwlr_input_inhibit_manager_v1**>(data) = static_cast<zwlr_input_inhibit_manager_v1*>(
      wl_registry_bind(registry, name, &zwlr_input_inhibit_manager_v1_interface, 1));
}

}  // namespace

InputInhibitor::InputInhibitor(const HeadlessSway& sway) {
  display_ = wl_display_connect((sway.runtimeDir() + "/" + sway.socketName()).c_str());
  if (display_ == nullptr) return;
  static const wl_registry_listener listener{Global, [](void*, wl_registry*, std::uint32_t) {}};
  wl_registry* registry = wl_display_get_registry(display_);
  // Global receives the address of manager_ as its data and fills it in.
  wl_registry_add_listener(registry, &listener, &manager_);
  wl_display_roundtrip(display_);
  wl_registry_destroy(registry);
  if (manager_) inhibitor_ = zwlr_input_inhibit_manager_v1_get_inhibitor(manager_);
  // A refusal, as when another client holds the inhibitor, is a protocol error and makes this
  // roundtrip return -1.
  held_ = inhibitor_ && wl_display_roundtrip(display_) >= 0;
}

InputInhibitor::~InputInhibitor() {
  if (display_ == nullptr) return;
  if (inhibitor_) zwlr_input_inhibitor_v1_destroy(inhibitor_);
  if (manager_) zwlr_input_inhibit_manager_v1_destroy(manager_);
  wl_display_disconnect(display_);
}

}  // namespace waylandtest
