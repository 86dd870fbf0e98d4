// The scroll functions for scroll bar controls (SB_CTL): a position that
// always lies in the range, which starts empty.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/emu/dialog/controls.h"
#include "platform/emu/dialog/dialog_manager.h"

namespace emu {
namespace {

ControlState* ScrollBarOf(win::HWND window, int bar) {
  ControlState* state = bar == win::SB_CTL ? FindControl(window) : nullptr;
  return state && state->kind == ControlKind::scrollBar ? state : nullptr;
}

}  // namespace
}  // namespace emu

namespace win {

int WINAPI SetScrollPos(HWND window, int bar, int position, BOOL /*redraw*/) {
  emu::ControlState* state = emu::ScrollBarOf(window, bar);
  if (!state) return 0;
  int previous = state->scrollPos;
  state->scrollPos = std::clamp(position, state->scrollMin, state->scrollMax);
  emu::NotifyControlChanged(window);
  return previous;
}

int WINAPI GetScrollPos(HWND window, int bar) {
  const emu::ControlState* state = emu::ScrollBarOf(window, bar);
  return state ? state->scrollPos : 0;
}

// A range wider than the largest LONG is refused; a reversed one is empty.
BOOL WINAPI SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL /*redraw*/) {
  emu::ControlState* state = emu::ScrollBarOf(window, bar);
  if (!state || std::int64_t(maximum) - minimum > std::numeric_limits<LONG>::max()) return FALSE;
  state->scrollMin = minimum;
  state->scrollMax = std::max(minimum, maximum);
  state->scrollPos = std::clamp(state->scrollPos, state->scrollMin, state->scrollMax);
  emu::NotifyControlChanged(window);
  return TRUE;
}

BOOL WINAPI GetScrollRange(HWND window, int bar, int* minimum, int* maximum) {
  const emu::ControlState* state = emu::ScrollBarOf(window, bar);
  if (minimum) *minimum = state ? state->scrollMin : 0;
  if (maximum) *maximum = state ? state->scrollMax : 0;
  return state ? TRUE : FALSE;
}

}  // namespace win
