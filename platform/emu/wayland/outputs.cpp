// The outputs as they come, change and go while the saver runs, and the one
// the user is at. The screen
// surface spans their layout and follows it as the X11 screen follows RandR
// (user/screen_changes.cpp): the saver's window fills it again and is
// erased, so its scene starts again at the new size. Each cover follows its
// own output by the configures the compositor sends it (cover.cpp).
#include <algorithm>

#include "platform/emu/user/input.h"
#include "platform/emu/user/presentation.h"
#include "platform/emu/user/window_table.h"
#include "platform/emu/wayland/wayland_display.h"

namespace emu::wayland {
namespace {

win::RECT Offset(win::RECT rect, win::POINT by) {
  return {rect.left + by.x, rect.top + by.y, rect.right + by.x, rect.bottom + by.y};
}

}  // namespace

void WaylandDisplay::CoverOutput(Native& native, const Output& output) {
  native.covers[output.name()] = std::make_unique<Cover>(connection_->globals(), output,
                                                         CoverKindFor(native.id), sessionLock_, native.title);
}

// A new output gets a cover of its own, under the session lock a lock
// surface: the compositor shows only its own colour there until it has one.
void WaylandDisplay::OutputChanged(const Output& output) {
  for (auto& [id, native] : natives_) {
    if (native.covers.count(output.name()) == 0) CoverOutput(native, output);
  }
  layoutChanged_ = true;
}

// Told while the output is still listed: the layout is taken once it is not.
void WaylandDisplay::OutputGone(std::uint32_t name) {
  for (auto& [id, native] : natives_) native.covers.erase(name);
  layoutChanged_ = true;
}

// The smallest rectangle around every output; empty without one.
win::RECT WaylandDisplay::Layout() const {
  win::RECT layout{};
  bool any = false;
  for (const auto& [id, output] : connection_->outputs()) {
    if (!output->ready()) continue;
    const win::RECT r = output->rect();
    layout = any ? win::RECT{std::min(layout.left, r.left), std::min(layout.top, r.top),
                             std::max(layout.right, r.right), std::max(layout.bottom, r.bottom)}
                 : r;
    any = true;
  }
  return layout;
}

void WaylandDisplay::TakeLayout(const win::RECT& layout) {
  origin_ = {layout.left, layout.top};
  size_ = {layout.right - layout.left, layout.bottom - layout.top};
}

// Between the last output's going and a new one's coming the screen keeps
// its size: there is nothing to show it on.
void WaylandDisplay::FollowLayout() {
  if (!layoutChanged_) return;
  layoutChanged_ = false;
  const win::RECT layout = Layout();
  if (IsEmpty(layout)) return;
  TakeLayout(layout);
  ReportScreenResized();
  RequestPresentation();  // a layout that only moved shows other parts on the same covers
}

win::RECT WaylandDisplay::SourceOf(const Output& output, const win::RECT& window) const {
  win::RECT place = Offset(output.rect(), {-origin_.x, -origin_.y});
  bool inside = place.left >= window.left && place.left < window.right && place.top >= window.top &&
                place.top < window.bottom;
  // Until the window has followed the layout, an output beyond it shows the
  // window from its corner.
  win::POINT at = inside ? win::POINT{place.left, place.top} : win::POINT{window.left, window.top};
  return {at.x, at.y, window.right, window.bottom};
}

const Output* WaylandDisplay::OutputOf(wl_surface* surface) {
  Cover* cover = nullptr;
  if (surface == nullptr || NativeOf(surface, &cover) == nullptr) return nullptr;
  auto found = connection_->outputs().find(cover->outputName());
  return found == connection_->outputs().end() ? nullptr : found->second.get();
}

// Wayland names the surface the pointer enters, so its output, and nothing
// of where it is before: until it enters one of ours, the output of the
// keyboard's surface stands for it, else the first.
win::RECT WaylandDisplay::ActiveMonitor() {
  const auto& outputs = connection_->outputs();
  auto entered = outputs.find(pointerOutput_);
  const Output* output = entered != outputs.end() ? entered->second.get() : nullptr;
  if (output == nullptr && seat_) output = OutputOf(seat_->keyboardFocus());
  for (auto each = outputs.begin(); output == nullptr && each != outputs.end(); ++each) {
    if (each->second->ready()) output = each->second.get();
  }
  if (output == nullptr) return Display::ActiveMonitor();
  return Offset(output->rect(), {-origin_.x, -origin_.y});
}

}  // namespace emu::wayland
