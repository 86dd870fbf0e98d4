/*
 * Records in each window what must be erased or painted and turns it into messages later.
 * Invalidate only sets flags, TakePaint makes a WM_PAINT from them, and PaintDefault clears them
 * and erases. Sent messages run window procedures that may destroy windows, so ShowNewWindow looks
 * its record up again by id after them.
 */
#include "platform/emu/user/painting.h"

#include "platform/emu/user/foreground.h"

namespace emu {
namespace {

void EraseNow(std::uint32_t id) {
  win::HWND window = ToHandle(id);
  win::HDC dc = win::GetDC(window);
  win::SendMessageA(window, win::WM_ERASEBKGND, reinterpret_cast<win::WPARAM>(dc), 0);
  win::ReleaseDC(window, dc);
}

void Invalidate(Window& window, bool erase) {
  window.needsPaint = true;
  window.needsErase = window.needsErase || erase;
}

}  // namespace

void ShowNewWindow(std::uint32_t id) {
  Window* window = FindWindowRecord(id);
  window->style |= win::WS_VISIBLE;
  win::SendMessageA(ToHandle(id), win::WM_SHOWWINDOW, win::TRUE, 0);
  if (!(window = FindWindowRecord(id))) return;
  bool child = window->style & win::WS_CHILD;
  Invalidate(*window, child);
  // A child keeps its erase flag until its first paint; any other window is activated and erased
  // here, if it survived the activation.
  if (child) return;
  ActivateWindow(id);
  if (FindWindowRecord(id)) EraseNow(id);
}

void PaintDefault(std::uint32_t id) {
  Window* window = FindWindowRecord(id);
  if (!window) return;
  bool erase = window->needsErase;
  // Cleared before the erase, so that an invalidation made while WM_ERASEBKGND is handled is not
  // lost.
  window->needsPaint = window->needsErase = false;
  if (erase) EraseNow(id);
}

bool TakePaint(const MessageFilter& filter, win::MSG* out) {
  if (!filter.AcceptsMessage(win::WM_PAINT)) return false;
  for (const auto& [id, window] : AllWindows()) {
    // The flag is only read here, so the same WM_PAINT comes back until something validates the
    // window.
    if (window->needsPaint && IsShown(*window) && filter.AcceptsWindow(ToHandle(id))) {
      *out = MakeMessage(ToHandle(id), win::WM_PAINT, 0, 0);
      return true;
    }
  }
  return false;
}

void InvalidateUncovered(const Window& vanished, const win::RECT& area) {
  for (std::uint32_t id : WindowIds()) {
    Window* window = FindWindowRecord(id);
    bool below = IsNativeLevel(vanished) ? IsNativeLevel(*window) && IsAbove(vanished, *window)
                                         : id == vanished.parent;
    if (below && window->life == WindowLife::alive && IsShown(*window) &&
        !IsEmpty(Intersect(area, VisibleScreenRect(*window))))
      Invalidate(*window, true);
  }
}

}  // namespace emu

namespace win {

BOOL WINAPI InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  if (!window) {
    for (std::uint32_t id : emu::WindowIds())
      if (emu::IsNativeLevel(*emu::FindWindowRecord(id))) InvalidateRect(emu::ToHandle(id), nullptr, erase);
    return TRUE;
  }
  emu::Window* record = emu::FindWindowRecord(window);
  if (!record) return FALSE;
  RECT client{0, 0, record->rect.right - record->rect.left, record->rect.bottom - record->rect.top};
  // A rectangle outside the client area changes nothing yet still returns TRUE: in a 200 by 100
  // client, one starting at x = 200 is empty after the cut.
  if (emu::IsShown(*record) && (!rect || !emu::IsEmpty(emu::Intersect(*rect, client))))
    emu::Invalidate(*record, erase);
  return TRUE;
}

}  // namespace win
