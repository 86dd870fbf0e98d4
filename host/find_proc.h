// A function looked up by name in a loaded component, as the type it is called with.
#pragma once

#include "platform/win32.h"

template <typename Proc>
Proc FindProc(win::HMODULE module, win::LPCSTR name) {
  // Through the generic function type, so that the cast says what it means.
  return reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(win::GetProcAddress(module, name)));
}
