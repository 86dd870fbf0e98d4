// Questions about windows and their simple properties: validity, parent,
// size, title, enabled state, and the screen's metrics.
#include "platform/emu/kernel/text.h"
#include "platform/emu/user/display.h"
#include "platform/emu/user/window_table.h"

namespace emu {
namespace {

// A null class name matches every window, as FindWindowA needs for a search by title alone.
bool ClassMatches(const Window& window, win::LPCSTR className) {
  if (!className) return true;
  return IsAtom(className) ? window.windowClass.atom == reinterpret_cast<win::UINT_PTR>(className)
                           : EqualsIgnoreCase(window.windowClass.name, className);
}

}  // namespace
}  // namespace emu

namespace win {

// A window counts until its record is removed, so this still holds during WM_DESTROY. For foreign
// windows the rectangle is fetched only to learn whether they exist.
BOOL WINAPI IsWindow(HWND window) {
  std::uint32_t id = emu::ToId(window);
  if (!id) return FALSE;
  if (id == emu::kDesktopId || emu::FindWindowRecord(id)) return TRUE;
  RECT ignored{};
  return emu::CurrentDisplay().ForeignWindowRect(id, &ignored);
}

HWND WINAPI GetParent(HWND window) {
  const emu::Window* record = emu::FindWindowRecord(window);
  if (!record) return nullptr;
  // WS_CHILD is tested first, so a window with both WS_CHILD and WS_POPUP answers with its parent.
  // That may be a foreign window.
  if (record->style & WS_CHILD) return emu::ToHandle(record->parent);
  return emu::ToHandle((record->style & WS_POPUP) ? record->owner : 0);  // only a popup names its owner
}

HWND WINAPI GetDesktopWindow() { return emu::ToHandle(emu::kDesktopId); }

HWND WINAPI FindWindowA(LPCSTR className, LPCSTR title) {
  for (std::uint32_t id : emu::WindowIds()) {
    const emu::Window* window = emu::FindWindowRecord(id);
    // Only top-level windows that finished creation are found: one still handling WM_CREATE, or
    // being destroyed, is passed over, and so is a child of a foreign window. Titles must match
    // exactly, class names without regard to case.
    if (window->parent == 0 && window->life == emu::WindowLife::alive &&
        emu::ClassMatches(*window, className) && (!title || window->title == title))
      return emu::ToHandle(id);
  }
  if (className && emu::IsAtom(className)) return nullptr;  // atoms mean nothing to other processes
  return emu::ToHandle(emu::CurrentDisplay().FindForeignWindow(className, title));
}

// The client area is the whole window, with no frame taken off: a window from 100, 50 to 420, 290
// gives 0, 0, 320, 240. On failure the caller's rectangle is left untouched.
BOOL WINAPI GetClientRect(HWND window, RECT* rect) {
  if (!rect) return FALSE;
  std::uint32_t id = emu::ToId(window);
  if (const emu::Window* record = emu::FindWindowRecord(id)) {
    *rect = {0, 0, record->rect.right - record->rect.left, record->rect.bottom - record->rect.top};
    return TRUE;
  }
  if (id == emu::kDesktopId) {
    emu::ScreenSize screen = emu::CurrentDisplay().Size();
    *rect = {0, 0, screen.width, screen.height};
    return TRUE;
  }
  RECT foreign{};
  if (!id || !emu::CurrentDisplay().ForeignWindowRect(id, &foreign)) return FALSE;
  *rect = {0, 0, foreign.right - foreign.left, foreign.bottom - foreign.top};
  return TRUE;
}

// The result says whether the window was disabled before.
BOOL WINAPI EnableWindow(HWND window, BOOL enable) {
  emu::Window* record = emu::FindWindowRecord(window);
  if (!record) return FALSE;
  bool wasDisabled = record->style & WS_DISABLED;
  // The window is already in the wanted state, so no WM_ENABLE is sent. Past this point the state
  // must change, which is why flipping the bit is enough.
  if (wasDisabled == !enable) return wasDisabled;
  record->style ^= WS_DISABLED;
  // The style changes before the message, so a handler that asks IsWindowEnabled sees the new
  // state. The record is not used after this, since the handler may destroy the window.
  SendMessageA(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled;
}

BOOL WINAPI IsWindowEnabled(HWND window) {
  const emu::Window* record = emu::FindWindowRecord(window);
  return record && !(record->style & WS_DISABLED);
}

// The text goes through the window's own procedure, which decides what to do with it; a zero
// answer becomes FALSE.
BOOL WINAPI SetWindowTextA(HWND window, LPCSTR text) {
  if (!emu::FindWindowRecord(window)) return FALSE;
  return SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

// Reads by message as well, so the window procedure supplies the text and the length returned. A
// null buffer or a capacity below 1 gives 0 without sending anything.
int WINAPI GetWindowTextA(HWND window, LPSTR buffer, int capacity) {
  if (!emu::FindWindowRecord(window) || !buffer || capacity <= 0) return 0;
  return int(SendMessageA(window, WM_GETTEXT, WPARAM(capacity), reinterpret_cast<LPARAM>(buffer)));
}

// Follows the current display, so a size set by SetScreenSize shows at once. Any index other than
// the two screen dimensions gives 0.
int WINAPI GetSystemMetrics(int index) {
  emu::ScreenSize screen = emu::CurrentDisplay().Size();
  if (index == SM_CXSCREEN) return screen.width;
  if (index == SM_CYSCREEN) return screen.height;
  return 0;
}

}  // namespace win
