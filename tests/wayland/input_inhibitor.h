// The sway's input inhibitor, held by the test as a screen locker holds it.
#pragma once

#include <wayland-client.h>

#include "tests/wayland/headless_sway.h"
#include "wayland-protocols/wlr-input-inhibitor-unstable-v1-client-protocol.h"

namespace waylandtest {

class InputInhibitor {
 public:
  explicit InputInhibitor(const HeadlessSway& sway);
  ~InputInhibitor();
  InputInhibitor(const InputInhibitor&) = delete;
  InputInhibitor& operator=(const InputInhibitor&) = delete;

  bool held() const { return held_; }

 private:
  wl_display* display_ = nullptr;
  zwlr_input_inhibit_manager_v1* manager_ = nullptr;
  zwlr_input_inhibitor_v1* inhibitor_ = nullptr;
  bool held_ = false;
};

}  // namespace waylandtest
