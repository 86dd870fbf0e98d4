// A fresh emulated world for the USER layer's tests: a virtual clock, a
// headless 320 x 200 screen, and window classes whose procedure records every
// message and may answer some itself.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "platform/emu/testing.h"
#include "platform/win32.h"

namespace user_test {

using namespace win;

struct Logged {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD tick;  // when the window procedure got it
};

inline std::vector<Logged> messageLog;
// A test's own answers; none means the platform default.
inline std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> answer;

inline LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  messageLog.push_back({window, message, wParam, lParam, GetTickCount()});
  if (answer)
    if (std::optional<LRESULT> own = answer(window, message, wParam, lParam)) return *own;
  return DefWindowProcA(window, message, wParam, lParam);
}

// The messages one window got, in order.
inline std::vector<UINT> MessagesOf(HWND window) {
  std::vector<UINT> messages;
  for (const Logged& logged : messageLog)
    if (logged.window == window) messages.push_back(logged.message);
  return messages;
}

inline int CountOf(HWND window, UINT message) {
  int count = 0;
  for (const Logged& logged : messageLog) count += logged.window == window && logged.message == message;
  return count;
}

class World : public ::testing::Test {
 protected:
  void SetUp() override {
    emu::UseVirtualClock(1000);
    emu::ResetWorld();
    emu::SetScreenSize(320, 200);
    messageLog.clear();
    answer = nullptr;
    Register("Plain", 0, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    Register("Own", CS_OWNDC, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  void TearDown() override {
    answer = nullptr;
    emu::ResetWorld();
    emu::UseRealClock();
  }

  static void Register(const char* name, UINT style, HBRUSH background) {
    WNDCLASSA windowClass{};
    windowClass.style = style;
    windowClass.lpfnWndProc = RecordingProc;
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    ASSERT_NE(RegisterClassA(&windowClass), 0);
  }

  static HWND Popup(const char* windowClass, RECT rect, DWORD exStyle = 0, const char* title = "popup") {
    return CreateWindowExA(exStyle, windowClass, title, WS_POPUP | WS_VISIBLE, rect.left, rect.top,
                           rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr, nullptr,
                           nullptr);
  }

  static HWND Child(const char* windowClass, HWND parent, RECT rect) {
    return CreateWindowExA(0, windowClass, "child", WS_CHILD | WS_VISIBLE, rect.left, rect.top,
                           rect.right - rect.left, rect.bottom - rect.top, parent, nullptr, nullptr, nullptr);
  }
};

}  // namespace user_test
