// The saver window's drawing context in the Windows build: the palette
// device's, over an indexed surface of the window's client size. The surface
// is shown in the window through the system palette as its colour table, so
// the palette animation shows on displays that have no palette.
#pragma once

#include "platform/win32.h"

namespace windows {

// Windows of this class draw through the palette device.
bool IsSaverWindow(win::HWND window);

// The window's own context, the same on every call (the class asks for one
// context per window); it lives until the window is destroyed.
win::HDC SaverDC(win::HWND window);
bool IsSaverDC(win::HDC dc);

}  // namespace windows
