// The saver window's default handling: in the full-screen saver, input ends the
// saver (through the password gate) and the cursor stays hidden; in the preview
// every message gets the platform default.
#pragma once

#include "platform/win32.h"

extern bool isPreview;             // the window is a preview child
extern win::POINT referencePoint;  // where mouse movement is measured from
extern win::DWORD moveThreshold;   // largest movement that does not end the saver

win::LRESULT HostDefaultProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
