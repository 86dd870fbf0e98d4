// For tests of the whole saver window: the scene's and the window's values
// back to those of a new process, and a script that runs inside a message
// loop the test does not own (RunSaver's, HostEntry's).
#pragma once

#include <functional>

#include "host/saver_window.h"
#include "scene/scene.h"
#include "scene/scene_driver.h"
#include "tests/support/host_fixture.h"

inline void ResetSaverValues() {
  ResetGateValues();
  hostState = {};
  sceneWindow = nullptr;
  timerMark = 0;
  sceneState = {};
  sceneDC = nullptr;
  paletteReady = 0;
}

inline void StartNewSaverProcess(win::DWORD startTick = 5000) {
  StartNewGateProcess(startTick);
  ResetSaverValues();
}

// Calls step on every message of a hidden window's timer of periodMs (at
// least the timer resolution, 15.625 ms), with the turn's number, until step
// returns false or the object goes.
class LoopScript {
 public:
  explicit LoopScript(std::function<bool(int turn)> step, win::UINT periodMs = 10) {
    current = this;
    step_ = std::move(step);
    win::WNDCLASSA scriptClass{};
    scriptClass.lpfnWndProc = Proc;
    scriptClass.lpszClassName = "HostLoopScript";
    win::RegisterClassA(&scriptClass);
    window_ = win::CreateWindowExA(0, "HostLoopScript", "", win::WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                   nullptr, nullptr);
    win::SetTimer(window_, 1, periodMs, nullptr);
  }
  LoopScript(const LoopScript&) = delete;
  LoopScript& operator=(const LoopScript&) = delete;
  ~LoopScript() {
    if (win::IsWindow(window_)) win::DestroyWindow(window_);
    current = nullptr;
  }

 private:
  static win::LRESULT CALLBACK Proc(win::HWND window, win::UINT message, win::WPARAM wParam,
                                    win::LPARAM lParam) {
    if (message == win::WM_TIMER && current && current->window_ == window) {
      // A step that runs a loop of its own is not entered again from it.
      if (current->busy_) return 0;
      current->busy_ = true;
      if (!current->step_(current->turn_++)) win::KillTimer(window, 1);
      current->busy_ = false;
      return 0;
    }
    return win::DefWindowProcA(window, message, wParam, lParam);
  }

  static inline LoopScript* current = nullptr;
  std::function<bool(int)> step_;
  int turn_ = 0;
  bool busy_ = false;
  win::HWND window_ = nullptr;
};
