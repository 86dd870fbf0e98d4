// Windows, messages, timers and the cursor of the Windows build: passed to the
// platform as they are. Drawing contexts are in saver_dc.cpp.
#include <initializer_list>

#include "platform/windows/native.h"

using native::As;

namespace {

// The saver's stock objects are the palette device's, but a class background
// is painted by the platform: it gets the platform's stock brush of that name.
::HBRUSH PlatformBackground(win::HBRUSH brush) {
  // A handle from the palette device's stock means nothing to the platform, so it is matched
  // against these three by value and swapped.
  for (int which : {WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH}) {
    if (brush != nullptr && win::GetStockObject(which) == brush) return As<::HBRUSH>(::GetStockObject(which));
  }
  // Null and brushes that match none of the three go on unchanged.
  return As<::HBRUSH>(brush);
}

}  // namespace

namespace win {

// Works on a copy, because the caller's class is const and only the background may differ. The
// other fields, the window procedure among them, reach the platform as given.
ATOM WINAPI RegisterClassA(const WNDCLASSA* windowClass) {
  // Tested here because the structure is read before the platform could refuse it.
  if (windowClass == nullptr) return 0;
  ::WNDCLASSA platformClass = *As<const ::WNDCLASSA*>(windowClass);
  platformClass.hbrBackground = PlatformBackground(windowClass->hbrBackground);
  return ::RegisterClassA(&platformClass);
}
BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance) {
  return ::UnregisterClassA(className, As<::HINSTANCE>(instance));
}
// The platform calls the window procedure with the creation messages before this returns, so the
// procedure runs while the caller has no handle yet. createParams reaches it through those
// messages.
HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                            LPVOID createParams) {
  return As<HWND>(::CreateWindowExA(exStyle, className, title, style, x, y, width, height, As<::HWND>(parent),
                                    As<::HMENU>(menu), As<::HINSTANCE>(instance), createParams));
}
// The window procedure gets its WM_DESTROY before this returns. The platform refuses the call from
// a thread that did not create the window.
BOOL WINAPI DestroyWindow(HWND window) { return ::DestroyWindow(As<::HWND>(window)); }
BOOL WINAPI IsWindow(HWND window) { return ::IsWindow(As<::HWND>(window)); }
HWND WINAPI GetParent(HWND window) { return As<HWND>(::GetParent(As<::HWND>(window))); }
HWND WINAPI GetDesktopWindow() { return As<HWND>(::GetDesktopWindow()); }
HWND WINAPI FindWindowA(LPCSTR className, LPCSTR title) { return As<HWND>(::FindWindowA(className, title)); }
// The platform may refuse this to a process in the background; the result is then zero.
BOOL WINAPI SetForegroundWindow(HWND window) { return ::SetForegroundWindow(As<::HWND>(window)); }
HWND WINAPI GetForegroundWindow() { return As<HWND>(::GetForegroundWindow()); }
BOOL WINAPI GetClientRect(HWND window, RECT* rect) {
  return ::GetClientRect(As<::HWND>(window), As<::RECT*>(rect));
}
// The result says whether the window was disabled before, not whether the call succeeded.
BOOL WINAPI EnableWindow(HWND window, BOOL enable) { return ::EnableWindow(As<::HWND>(window), enable); }
BOOL WINAPI IsWindowEnabled(HWND window) { return ::IsWindowEnabled(As<::HWND>(window)); }
BOOL WINAPI SetWindowTextA(HWND window, LPCSTR text) { return ::SetWindowTextA(As<::HWND>(window), text); }
// The capacity counts the closing zero, and a longer title is cut to fit.
int WINAPI GetWindowTextA(HWND window, LPSTR buffer, int capacity) {
  return ::GetWindowTextA(As<::HWND>(window), buffer, capacity);
}
// A null rect marks the whole client area. Nothing is painted here; the window gets a WM_PAINT
// later.
BOOL WINAPI InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  return ::InvalidateRect(As<::HWND>(window), As<const ::RECT*>(rect), erase);
}
HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
  return As<HICON>(::LoadIconA(As<::HINSTANCE>(instance), name));
}

LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProcA(As<::HWND>(window), message, wParam, lParam);
}
// Returns once the message is queued, before the window has handled it.
BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ::PostMessageA(As<::HWND>(window), message, wParam, lParam);
}
// Returns the window procedure's own result, so the caller waits until the message has been
// handled.
LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ::SendMessageA(As<::HWND>(window), message, wParam, lParam);
}
// Does not wait when the queue is empty; removeFlags decides whether a message found stays in the
// queue.
BOOL WINAPI PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
  return ::PeekMessageA(As<::MSG*>(msg), As<::HWND>(window), filterMin, filterMax, removeFlags);
}
// Despite its type the result has three cases: 0 for WM_QUIT, -1 for an error, and another value
// for any other message.
BOOL WINAPI GetMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax) {
  return ::GetMessageA(As<::MSG*>(msg), As<::HWND>(window), filterMin, filterMax);
}
BOOL WINAPI TranslateMessage(const MSG* msg) { return ::TranslateMessage(As<const ::MSG*>(msg)); }
LRESULT WINAPI DispatchMessageA(const MSG* msg) { return ::DispatchMessageA(As<const ::MSG*>(msg)); }
// Only asks for the end: the message loop stops when it later retrieves WM_QUIT.
void WINAPI PostQuitMessage(int exitCode) { ::PostQuitMessage(exitCode); }

// Without a window the platform picks the timer's id, and the result is then what KillTimer needs.
// Without a callback the timer arrives as WM_TIMER.
UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR id, UINT periodMs, TIMERPROC callback) {
  return ::SetTimer(As<::HWND>(window), id, periodMs, native::AsProc<::TIMERPROC>(callback));
}
// A WM_TIMER already in the queue is not taken back.
BOOL WINAPI KillTimer(HWND window, UINT_PTR id) { return ::KillTimer(As<::HWND>(window), id); }

BOOL WINAPI GetCursorPos(POINT* point) { return ::GetCursorPos(As<::POINT*>(point)); }
// Returns the cursor shown before; a null cursor hides the pointer.
HCURSOR WINAPI SetCursor(HCURSOR cursor) { return As<HCURSOR>(::SetCursor(As<::HCURSOR>(cursor))); }
HWND WINAPI SetCapture(HWND window) { return As<HWND>(::SetCapture(As<::HWND>(window))); }
BOOL WINAPI ReleaseCapture() { return ::ReleaseCapture(); }

// The leading :: matters: without it this function would call itself.
int WINAPI GetSystemMetrics(int index) { return ::GetSystemMetrics(index); }

}  // namespace win
