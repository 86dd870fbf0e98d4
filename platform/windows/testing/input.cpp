// Input as from the devices, and windows of any process.
#include "platform/windows/native.h"
#include "platform/windows/testing.h"

using native::As;

namespace wintest {
namespace {

void Send(INPUT input) { ::SendInput(1, &input, sizeof input); }

INPUT Mouse(DWORD flags, LONG dx = 0, LONG dy = 0) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = dx;
  input.mi.dy = dy;
  input.mi.dwFlags = flags;
  return input;
}

}  // namespace

win::HWND FindChildWindow(win::HWND parent, const char* className, const char* title) {
  return As<win::HWND>(::FindWindowExA(As<::HWND>(parent), nullptr, className, title));
}

bool IsTopmost(win::HWND window) {
  return (::GetWindowLongA(As<::HWND>(window), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

bool IsVisible(win::HWND window) { return ::IsWindowVisible(As<::HWND>(window)) != FALSE; }

void PressKey(win::UINT virtualKey) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = static_cast<WORD>(virtualKey);
  Send(input);
  input.ki.dwFlags = KEYEVENTF_KEYUP;
  Send(input);
}

// Absolute positions run from 0 to 65535 across the screen; the middle of
// each step names the pixel.
void MoveMouseTo(int x, int y) {
  const auto scaled = [](int at, int size) { return LONG((at * 65536 + 32768) / size); };
  Send(Mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, scaled(x, ::GetSystemMetrics(SM_CXSCREEN)),
             scaled(y, ::GetSystemMetrics(SM_CYSCREEN))));
}

void ClickMouse() {
  Send(Mouse(MOUSEEVENTF_LEFTDOWN));
  Send(Mouse(MOUSEEVENTF_LEFTUP));
}

}  // namespace wintest
