// Windows of other clients: the preview's parent, and a saver that already runs.
#pragma once

#include <X11/Xlib.h>

#include <optional>

#include "platform/win32.h"

namespace emu::x11 {

// {0, 0, width, height} of an existing window; nullopt when id names none.
std::optional<win::RECT> ForeignClientRect(Display* display, ::Window id);

// Asks for the window's DestroyNotify; false when it no longer exists.
bool WatchForeignWindow(Display* display, ::Window id);

// A top-level window with this WM_CLASS class and WM_NAME; 0 when there is none.
::Window FindTopLevelWindow(Display* display, ::Window root, const char* className, const char* title);

}  // namespace emu::x11
