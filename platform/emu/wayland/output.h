// One output of the compositor: where it lies in the layout and how large it
// is, in the logical pixels that surfaces are measured in (from xdg-output
// where the compositor offers it, else from the output's mode and scale),
// and its refresh rate.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <functional>

#include "platform/win32.h"
#include "wayland-protocols/xdg-output-unstable-v1-client-protocol.h"

namespace emu::wayland {

class Output {
 public:
  // changed: called whenever the compositor finished telling a change.
  Output(std::uint32_t name, wl_output* output, std::function<void(Output&)> changed);
  ~Output();
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  void UseXdgOutput(zxdg_output_manager_v1* manager);

  std::uint32_t name() const { return name_; }  // the registry's
  wl_output* output() const { return output_; }
  bool ready() const { return rect().right > rect().left && rect().bottom > rect().top; }
  win::RECT rect() const;                          // in the layout
  int refreshMilliHz() const { return refresh_; }  // 0: not told

 private:
  static void Geometry(void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t,
                       std::int32_t, const char*, const char*, std::int32_t transform);
  static void Mode(void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height,
                   std::int32_t refresh);
  static void Done(void* data, wl_output*);
  static void Scale(void* data, wl_output*, std::int32_t factor);
  static void LogicalPosition(void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y);
  static void LogicalSize(void* data, zxdg_output_v1*, std::int32_t width, std::int32_t height);
  static void XdgDone(void* data, zxdg_output_v1*);

  std::uint32_t name_;
  wl_output* output_;
  zxdg_output_v1* xdgOutput_ = nullptr;
  std::function<void(Output&)> changed_;
  win::POINT position_{};
  win::POINT modeSize_{};
  win::POINT logicalPosition_{}, logicalSize_{};
  bool haveLogical_ = false;
  int transform_ = 0;
  int scale_ = 1;
  int refresh_ = 0;
};

}  // namespace emu::wayland
