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
};

// By name (without regard to case) or by atom (MAKEINTATOM).
const WindowClass* FindClass(win::LPCSTR nameOrAtom);
bool IsAtom(win::LPCSTR nameOrAtom);
void ResetClasses();

}  // namespace emu
