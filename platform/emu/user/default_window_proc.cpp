// DefWindowProcA: what the platform does with a message that a window
// procedure leaves to it.
#include <algorithm>
#include <cstring>

#include "platform/emu/user/painting.h"
#include "platform/emu/user/window_table.h"

namespace emu {
namespace {

// The class brush must be a brush of the device: system colours (COLOR_* + 1)
// are not offered, and a class without a brush is not erased.
win::LRESULT EraseBackground(const Window& window, win::HDC dc) {
  if (!dc || !window.windowClass.background) return 0;
  win::HGDIOBJ previous = win::SelectObject(dc, window.windowClass.background);
  if (!previous) return 0;
  win::PatBlt(dc, 0, 0, window.rect.right - window.rect.left, window.rect.bottom - window.rect.top,
              win::PATCOPY);
  win::SelectObject(dc, previous);
  return 1;
}

win::LRESULT CopyTitle(const Window& window, win::WPARAM capacity, char* buffer) {
  if (!buffer || capacity == 0) return 0;
  std::size_t length = std::min<std::size_t>(window.title.size(), capacity - 1);
  std::memcpy(buffer, window.title.data(), length);
  buffer[length] = '\0';
  return win::LRESULT(length);
}

// Asks the parent first, as the platform does; a class cursor is set over the
// client area.
win::LRESULT SetCursorDefault(const Window& window, win::WPARAM wParam, win::LPARAM lParam) {
  if ((window.style & win::WS_CHILD) && !window.foreignParent &&
      win::SendMessageA(ToHandle(window.parent), win::WM_SETCURSOR, wParam, lParam))
    return win::TRUE;
  Window* current = FindWindowRecord(window.id);
  if (current && win::LOWORD(lParam) == win::HTCLIENT && current->windowClass.cursor)
    win::SetCursor(current->windowClass.cursor);
  return win::FALSE;
}

// A child hands help and context-menu requests to its parent; help also goes
// from a top-level window to its owner.
win::LRESULT ForwardToParent(const Window& window, win::UINT message, win::WPARAM wParam,
                             win::LPARAM lParam) {
  bool child = window.style & win::WS_CHILD;
  std::uint32_t up =
      child ? (window.foreignParent ? 0 : window.parent) : (message == win::WM_HELP ? window.owner : 0);
  return up ? win::SendMessageA(ToHandle(up), message, wParam, lParam) : 0;
}

}  // namespace
}  // namespace emu

namespace win {

LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  emu::Window* record = emu::FindWindowRecord(window);
  if (!record) return 0;
  switch (message) {
    case WM_NCCREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      if (create && create->lpszName) record->title = create->lpszName;
      return TRUE;
    }
    case WM_SETTEXT:
      record->title = lParam ? reinterpret_cast<const char*>(lParam) : "";
      return TRUE;
    case WM_GETTEXT:
      return emu::CopyTitle(*record, wParam, reinterpret_cast<char*>(lParam));
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_PAINT:
      emu::PaintDefault(record->id);
      return 0;
    case WM_ERASEBKGND:
      return emu::EraseBackground(*record, reinterpret_cast<HDC>(wParam));
    case WM_SETCURSOR:
      return emu::SetCursorDefault(*record, wParam, lParam);
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageA(window, WM_CLOSE, 0, 0);
      return 0;
    case WM_HELP:
    case WM_CONTEXTMENU:
      return emu::ForwardToParent(*record, message, wParam, lParam);
    default:
      return 0;
  }
}

}  // namespace win
