/*
 * Turns user input into close requests and decides whether a close goes through. Keys, buttons and
 * mouse travel only post WM_CLOSE; when that message is handled, ConfirmClose decides, and it may
 * send kVerifyRequest back to the window. Both messages are therefore handled before the
 * promptActive test.
 */
#include "host/default_handling.h"

#include <cstdint>

#include "host/password_gate.h"

using namespace win;

bool isPreview;
POINT referencePoint;
DWORD moveThreshold = 4;

namespace {

void RequestClose(HWND window) { PostMessageA(window, WM_CLOSE, 0, 0); }

// Small movements add up: the distance counts from the reference, not from the
// previous message.
void CheckMouseMovement(HWND window) {
  // If GetCursorPos fails, the cursor still equals the reference and counts as no movement.
  POINT cursor = referencePoint;
  GetCursorPos(&cursor);
  std::int64_t dx = std::int64_t(cursor.x) - referencePoint.x;
  std::int64_t dy = std::int64_t(cursor.y) - referencePoint.y;
  // Horizontal and vertical travel are added: 2 and 2 make 4 and are tolerated, 3 and 2 make 5 and
  // request a close.
  auto distance = static_cast<DWORD>((dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy));
  if (distance > moveThreshold) {
    RequestClose(window);
    referencePoint = cursor;
  }
}

}  // namespace

LRESULT HostDefaultProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (isPreview || closeAllowed) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_CLOSE:
      if (ConfirmClose(window)) return DefWindowProcA(window, message, wParam, lParam);
      // After a refusal, travel made during the prompt must not count.
      GetCursorPos(&referencePoint);
      return 0;
    case kVerifyRequest:
      return VerifyCloseRequest(window);
  }
  if (promptActive) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_SETCURSOR:
      SetCursor(nullptr);
      return 1;
    case WM_SHOWWINDOW:
      if (wParam) SetCursor(nullptr);
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      RequestClose(window);
      break;
    case WM_MOUSEMOVE:
      CheckMouseMovement(window);
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
