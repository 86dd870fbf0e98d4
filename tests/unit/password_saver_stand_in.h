// A small full-screen window that behaves like the saver for the password
// prompt: on every timer message it animates one palette entry and
// paints its whole client area with it (the prompt's place included), and it
// runs what a test scheduled for that time. It counts the keys it gets.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/emu/testing.h"
#include "platform/win32.h"

class SaverStandIn {
 public:
  SaverStandIn();
  SaverStandIn(const SaverStandIn&) = delete;
  SaverStandIn& operator=(const SaverStandIn&) = delete;

  // Runs `action` at the first timer message `afterMs` or more after now.
  void At(win::DWORD afterMs, std::function<void()> action);

  win::HWND window() const { return window_; }
  int keyMessages() const { return keyMessages_; }
  int timerMessages() const { return timerMessages_; }

 private:
  static win::LRESULT CALLBACK Proc(win::HWND, win::UINT, win::WPARAM, win::LPARAM);
  void Tick();

  win::HWND window_ = nullptr;
  win::HPALETTE palette_ = nullptr;
  win::DWORD start_ = 0;
  int keyMessages_ = 0;
  int timerMessages_ = 0;
  std::vector<std::pair<win::DWORD, std::function<void()>>> actions_;
};

// Types text as key presses (Shift for capitals; "\b" is Backspace).
void TypeKeys(const char* text);
