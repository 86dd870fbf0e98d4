/*
 * Gathers what the compositor tells about one output and works out its rectangle in the layout.
 * Events store their part in the fields, and a done event then calls changed_, so that the
 * callback sees a complete set of values. rect() prefers the xdg-output values once a usable size
 * has come, and otherwise derives the size from mode, transform and scale.
 */
#include "platform/emu/wayland/output.h"

#include <utility>

namespace emu::wayland {
namespace {

void Ignore(void*, zxdg_output_v1*, const char*) {}

}  // namespace

Output::Output(std::uint32_t name, wl_output* output, std::function<void(Output&)> changed)
    : name_(name), output_(output), changed_(std::move(changed)) {
  // The two null slots are the name and description events of version 4; libwayland aborts on an
  // event without a handler, so the output must be bound below that version.
  static const wl_output_listener listener{Geometry, Mode, Done, Scale, nullptr, nullptr};
  wl_output_add_listener(output_, &listener, this);
}

Output::~Output() {
  if (xdgOutput_) zxdg_output_v1_destroy(xdgOutput_);
  // The release request exists from version 3 on; sending it to an older object would be a
  // protocol error.
  if (wl_output_get_version(output_) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
    wl_output_release(output_);
  } else {
    wl_output_destroy(output_);
  }
}

void Output::UseXdgOutput(zxdg_output_manager_v1* manager) {
  static const zxdg_output_v1_listener listener{LogicalPosition, LogicalSize, XdgDone, Ignore, Ignore};
  xdgOutput_ = zxdg_output_manager_v1_get_xdg_output(manager, output_);
  zxdg_output_v1_add_listener(xdgOutput_, &listener, this);
}

// A mode turned by a quarter lies the other way round in the layout.
win::RECT Output::rect() const {
  if (haveLogical_) {
    return {logicalPosition_.x, logicalPosition_.y, logicalPosition_.x + logicalSize_.x,
            logicalPosition_.y + logicalSize_.y};
  }
  // The odd transforms are the turns by 90 and 270 degrees, flipped or not. A 3840x2160 mode with
  // transform 1 and scale 2 gives 1080x1920.
  bool quarterTurn = transform_ % 2 == 1;
  int width = (quarterTurn ? modeSize_.y : modeSize_.x) / scale_;
  int height = (quarterTurn ? modeSize_.x : modeSize_.y) / scale_;
  return {position_.x, position_.y, position_.x + width, position_.y + height};
}

void Output::Geometry(void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t,
                      std::int32_t, const char*, const char*, std::int32_t transform) {
  auto* self = static_cast<Output*>(data);
  self->position_ = {x, y};
  self->transform_ = transform;
}

void Output::Mode(void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height,
                  std::int32_t refresh) {
  // Other modes may be listed too, and only the current one describes the picture.
  if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
  auto* self = static_cast<Output*>(data);
  self->modeSize_ = {width, height};
  self->refresh_ = refresh;
}

void Output::Done(void* data, wl_output*) {
  auto* self = static_cast<Output*>(data);
  self->changed_(*self);
}

void Output::Scale(void* data, wl_output*, std::int32_t factor) {
  // rect() divides by the scale, so it is kept at 1 or more.
  static_cast<Output*>(data)->scale_ = factor > 0 ? factor : 1;
}

void Output::LogicalPosition(void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y) {
  static_cast<Output*>(data)->logicalPosition_ = {x, y};
}

void Output::LogicalSize(void* data, zxdg_output_v1*, std::int32_t width, std::int32_t height) {
  auto* self = static_cast<Output*>(data);
  self->logicalSize_ = {width, height};
  // An empty logical size sends rect() back to the mode and scale.
  self->haveLogical_ = width > 0 && height > 0;
}

// Since version 3 the output's own done closes the change instead.
void Output::XdgDone(void* data, zxdg_output_v1*) {
  auto* self = static_cast<Output*>(data);
  self->changed_(*self);
}

}  // namespace emu::wayland
