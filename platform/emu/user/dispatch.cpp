// SendMessageA calls the window procedure directly, on this thread, so calls
// nest: a procedure may send, or run a message loop, while it is called.
#include "platform/emu/user/dispatch_testing.h"
#include "platform/emu/user/input_state.h"
#include "platform/emu/user/message_queue.h"
#include "platform/emu/user/timers.h"
#include "platform/emu/user/window_table.h"

namespace emu {
namespace {

// The character a key makes, as a keyboard without dead keys types it.
char KeyCharacter(win::UINT key) {
  if (key >= 'A' && key <= 'Z') return char(ShiftIsDown() ? key : key - 'A' + 'a');
  if (key >= '0' && key <= '9') return char(key);
  switch (key) {
    case win::VK_SPACE:
    case win::VK_RETURN:
    case win::VK_BACK:
    case win::VK_TAB:
    case win::VK_ESCAPE:
      return char(key);
    default:
      return 0;
  }
}

}  // namespace
}  // namespace emu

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

// The character goes to the front of the queue, so it comes next.
BOOL WINAPI TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  switch (msg->message) {
    case WM_KEYDOWN:
      if (char c = emu::KeyCharacter(UINT(msg->wParam)))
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
