// Windows that the driver's tests make for themselves.
#pragma once

#include "platform/win32.h"

namespace testwindows {

constexpr win::DWORD kPatience = 10000;  // ms to wait for what a test checks

// A class of the driver with the default window procedure and a stock
// background brush; registering it again is fine.
inline void RegisterTestClass(const char* name, int stockBrush) {
  win::WNDCLASSA windowClass{};
  windowClass.style = win::CS_OWNDC;
  windowClass.lpfnWndProc = &win::DefWindowProcA;
  windowClass.hInstance = win::GetModuleHandleA(nullptr);
  windowClass.hbrBackground = static_cast<win::HBRUSH>(win::GetStockObject(stockBrush));
  windowClass.lpszClassName = name;
  win::RegisterClassA(&windowClass);
}

// A visible top-most popup at 40, 30 of that size.
inline win::HWND MakeWindow(const char* className, int width, int height) {
  return win::CreateWindowExA(win::WS_EX_TOPMOST, className, "Test", win::WS_POPUP | win::WS_VISIBLE, 40, 30,
                              width, height, nullptr, nullptr, win::GetModuleHandleA(nullptr), nullptr);
}

}  // namespace testwindows
