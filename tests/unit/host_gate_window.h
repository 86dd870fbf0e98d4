// A full-screen window whose procedure is the host's default handling alone:
// enough to drive the input rules and the password gate without a scene.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/host_fixture.h"

class GateWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    StartNewGateProcess(50000);
    AddTestVerifier();
  }

  void TearDown() override {
    if (win::IsWindow(window)) win::DestroyWindow(window);
    UnloadVerifier();
    emu::UseRealClock();
  }

  // The password switch and the verifier are settled before the window exists,
  // as for the saver.
  void Open(win::DWORD passwordSwitch) {
    SetPasswordSwitch(passwordSwitch);
    LoadVerifier();
    win::WNDCLASSA gateClass{};
    gateClass.lpfnWndProc = +[](win::HWND w, win::UINT m, win::WPARAM wp, win::LPARAM lp) -> win::LRESULT {
      return HostDefaultProc(w, m, wp, lp);
    };
    gateClass.lpszClassName = "HostGateTest";
    win::RegisterClassA(&gateClass);
    emu::SetCursorPosition(100, 100);
    window = win::CreateWindowExA(win::WS_EX_TOPMOST, "HostGateTest", "Screen Saver",
                                  win::WS_POPUP | win::WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr, nullptr,
                                  nullptr);
    ASSERT_NE(window, nullptr);
    referencePoint = {100, 100};
    emu::PumpMessages();
  }

  void Close() {
    win::PostMessageA(window, win::WM_CLOSE, 0, 0);
    emu::PumpMessages();
  }

  void MoveTo(int x, int y) {
    emu::InjectCursorMove(x, y, window);
    emu::PumpMessages();
  }

  bool IsOpen() const { return win::IsWindow(window); }

  win::HWND window = nullptr;
};
