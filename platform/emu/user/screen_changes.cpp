// The screen or a host's window changes size under the windows: one that
// filled it fills it again, as a full-screen window keeps covering a screen
// that grows or shrinks. What the windows drew is lost with the old size, so
// each of them is erased and painted again (the saver starts a new scene at
// its erasure).
#include <vector>

#include "platform/emu/user/display.h"
#include "platform/emu/user/input.h"
#include "platform/emu/user/presentation.h"
#include "platform/emu/user/window_dc.h"
#include "platform/emu/user/window_table.h"

namespace emu {
namespace {

int WidthOf(const win::RECT& rect) { return rect.right - rect.left; }
int HeightOf(const win::RECT& rect) { return rect.bottom - rect.top; }

bool SameRect(const win::RECT& a, const win::RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool Fills(const win::RECT& rect, int width, int height) {
  return rect.left == 0 && rect.top == 0 && rect.right == width && rect.bottom == height;
}

void Place(Window& window, const win::RECT& rect) {
  window.rect = rect;
  if (window.hasNativeWindow) CurrentDisplay().MoveNativeWindow(window.id, ScreenRectOf(window));
}

void DrawAgain(const std::vector<const Window*>& windows) {
  PlaceAllDCs();
  for (const Window* window : windows)
    if (window->hasNativeWindow) ReportExposed(window->id);
  RequestPresentation();
}

}  // namespace

void ReportScreenResized() {
  const gdi::Surface& screen = ScreenSurface();
  const int oldWidth = screen.width, oldHeight = screen.height;
  const ScreenSize now = CurrentDisplay().Size();
  if (now.width == oldWidth && now.height == oldHeight) return;
  ResizeScreenSurface();
  std::vector<const Window*> all;
  for (const auto& [id, window] : AllWindows()) {
    all.push_back(window.get());
    if (IsNativeLevel(*window) && !window->foreignParent && Fills(window->rect, oldWidth, oldHeight))
      Place(*window, {0, 0, now.width, now.height});
  }
  DrawAgain(all);
}

void ReportForeignWindowMoved(std::uint32_t id) {
  win::RECT area{};
  if (!CurrentDisplay().ForeignWindowRect(id, &area)) return;
  std::vector<const Window*> moved;
  for (const auto& [childId, window] : AllWindows()) {
    const win::RECT old = window->foreignArea;
    if (!window->foreignParent || window->parent != id || SameRect(old, area)) continue;
    window->foreignArea = area;
    bool filled = Fills(window->rect, WidthOf(old), HeightOf(old));
    Place(*window, filled ? win::RECT{0, 0, WidthOf(area), HeightOf(area)} : window->rect);
    moved.push_back(window.get());
  }
  if (!moved.empty()) DrawAgain(moved);
}

}  // namespace emu
