// Registered window classes.
#pragma once

#include <string>

#include "platform/win32.h"

namespace emu {

struct WindowClass {
  std::string name;
  win::ATOM atom = 0;
  win::UINT style = 0;
  win::WNDPROC proc = nullptr;
  win::HINSTANCE instance = nullptr;
  win::HICON icon = nullptr;
  win::HCURSOR cursor = nullptr;
  win::HBRUSH background = nullptr;
  bool dialog = false;  // its windows are shown by the dialog view, never as native windows
};

// By name (without regard to case) or by atom (MAKEINTATOM).
const WindowClass* FindClass(win::LPCSTR nameOrAtom);
bool IsAtom(win::LPCSTR nameOrAtom);
// The dialog manager's class: the windows made of it later get no native window.
void MarkDialogClass(win::LPCSTR nameOrAtom);
void ResetClasses();

}  // namespace emu
