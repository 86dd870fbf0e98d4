/*
 * Gives the test a pointer it can move on the sway, over a client connection of its own. The
 * constructor's first roundtrip lets Global bind a seat and the pointer manager, and the pointer
 * is created only if both were found. MoveTo does nothing without a pointer.
 */
#include "tests/wayland/virtual_pointer.h"

#include <cstring>
#include <string>

namespace waylandtest {

VirtualPointer::VirtualPointer(const HeadlessSway& sway, int layoutWidth, int layoutHeight)
    : width_(layoutWidth), height_(layoutHeight) {
  display_ = wl_display_connect((sway.runtimeDir() + "/" + sway.socketName()).c_str());
  if (display_ == nullptr) return;
  // libwayland keeps the listener's address rather than a copy, so it must outlive the
  // constructor.
  static const wl_registry_listener listener{Global, [](void*, wl_registry*, std::uint32_t) {}};
  registry_ = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_, &listener, this);
  wl_display_roundtrip(display_);
  if (seat_ && manager_) pointer_ = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager_, seat_);
  wl_display_roundtrip(display_);
}

VirtualPointer::~VirtualPointer() {
  if (display_ == nullptr) return;
  if (pointer_) zwlr_virtual_pointer_v1_destroy(pointer_);
  if (manager_) zwlr_virtual_pointer_manager_v1_destroy(manager_);
  if (seat_) wl_seat_destroy(seat_);
  wl_registry_destroy(registry_);
  wl_display_disconnect(display_);
}

void VirtualPointer::Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                            std::uint32_t) {
  auto* self = static_cast<VirtualPointer*>(data);
  // The first seat announced is kept; later ones are passed over.
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && !self->seat_) {
    self->seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
    self->manager_ = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
  }
}

void VirtualPointer::MoveTo(int x, int y) {
  if (!pointer_) return;
  // Each motion carries a later timestamp than the one before.
  time_ += 10;
  // The position is a fraction of the extents sent with it: x 100 of 320 lies 100 pixels in only
  // if the layout is 320 wide.
  zwlr_virtual_pointer_v1_motion_absolute(pointer_, time_, static_cast<std::uint32_t>(x),
                                          static_cast<std::uint32_t>(y), static_cast<std::uint32_t>(width_),
                                          static_cast<std::uint32_t>(height_));
  zwlr_virtual_pointer_v1_frame(pointer_);
  // The frame completes the motion, and the roundtrip returns once sway has handled both requests.
  wl_display_roundtrip(display_);
}

}  // namespace waylandtest
