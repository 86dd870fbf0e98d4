// A pointer of the test's own on the sway's seat (the virtual pointer
// protocol), put at exact points of the layout.
#pragma once

#include <wayland-client.h>

#include "tests/wayland/headless_sway.h"
#include "wayland-protocols/wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace waylandtest {

class VirtualPointer {
 public:
  // layoutWidth, layoutHeight: the size of the outputs' layout.
  VirtualPointer(const HeadlessSway& sway, int layoutWidth, int layoutHeight);
  ~VirtualPointer();
  VirtualPointer(const VirtualPointer&) = delete;
  VirtualPointer& operator=(const VirtualPointer&) = delete;

  bool ready() const { return pointer_ != nullptr; }
  void MoveTo(int x, int y);  // returns once sway has it

 private:
  static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t version);

  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_seat* seat_ = nullptr;
  zwlr_virtual_pointer_manager_v1* manager_ = nullptr;
  zwlr_virtual_pointer_v1* pointer_ = nullptr;
  int width_, height_;
  std::uint32_t time_ = 0;
};

}  // namespace waylandtest
