// The saver window's drawing context in the Windows build: the palette
// device's, over an indexed surface of the window's client size. The surface
// is shown in the window converted through the system palette
// (dib_presenter.h), so the palette animation shows on displays that have no
// palette.
#pragma once

#include "platform/gdi/device.h"
#include "platform/win32.h"

namespace windows {

// Windows of this class draw through the palette device.
bool IsSaverWindow(win::HWND window);

// The window's own context, the same on every call (the class asks for one
// context per window); it lives until the window is destroyed.
win::HDC SaverDC(win::HWND window);
bool IsSaverDC(win::HDC dc);

// The surface a saver window's context draws into, for the tests; nullptr
// before its context was first asked for.
gdi::Surface* SaverSurface(win::HWND window);
// Presentations that copied anything to a saver window since the process
// started, for the tests of the frame rate.
int PresentationCount();

}  // namespace windows
