// The saver window: its class, the full-screen popup or the preview child, the
// message loop, and what the window's messages do before the scene sees them.
#pragma once

#include "platform/win32.h"

using ImmAssociateContextProc = win::HIMC(WINAPI*)(win::HWND window, win::HIMC context);

struct HostState {
  win::HWND saverWindow;
  win::HMODULE imeModule;
  ImmAssociateContextProc imeAssociate;
  win::HIMC savedInputContext;
};

extern HostState hostState;

// 0 after a normal end and when another full-screen saver runs; -1 when no window was made.
int RunSaver(win::HWND parent);
win::LRESULT CALLBACK HostWindowProc(win::HWND window, win::UINT message, win::WPARAM wParam,
                                     win::LPARAM lParam);
