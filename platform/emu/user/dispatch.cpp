// SendMessageA calls the window procedure directly, on this thread, so calls
// nest: a procedure may send, or run a message loop, while it is called.
#include "platform/emu/user/dispatch_hook.h"
#include "platform/emu/user/input_state.h"
#include "platform/emu/user/message_queue.h"
#include "platform/emu/user/timers.h"
#include "platform/emu/user/window_table.h"

namespace win {

LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const emu::Window* record = emu::FindWindowRecord(window);
  if (!record) return 0;
  return record->windowClass.proc(window, message, wParam, lParam);
}

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
  if (!msg) return 0;
  emu::DispatchHookScope hooked(*msg);
  if (msg->message == WM_TIMER && msg->lParam) {
    auto callback = reinterpret_cast<TIMERPROC>(msg->lParam);
    if (emu::TimerHasCallback(msg->hwnd, msg->wParam, callback))
      callback(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  return SendMessageA(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// The character that the key made goes to the front of the queue, so it
// comes next; as a byte of the ANSI code page, which holds Latin-1's.
BOOL WINAPI TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  switch (msg->message) {
    case WM_KEYDOWN:
      if (char32_t c = emu::TakeKeyCharacter(); c != 0 && c <= 0xFF)
        emu::PostToQueueFront(emu::MakeMessage(msg->hwnd, WM_CHAR, WPARAM(c), msg->lParam));
      return TRUE;
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace win
