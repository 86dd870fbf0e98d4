// Windows of other clients: the preview's parent, and a saver that already runs.
#pragma once

#include <X11/Xlib.h>

#include <optional>

#include "platform/win32.h"

namespace emu::x11 {

// The attributes of an existing window; false when id names none.
bool ForeignAttributes(::Display* display, ::Window id, XWindowAttributes* attributes);
// {0, 0, width, height} of an existing window; nullopt when id names none.
std::optional<win::RECT> ForeignClientRect(::Display* display, ::Window id);
// The same placed where the window lies on the screen.
std::optional<win::RECT> ForeignScreenRect(::Display* display, ::Window id);

// Asks for the window's DestroyNotify; false when it no longer exists.
bool WatchForeignWindow(::Display* display, ::Window id);

// The window has this WM_CLASS class and WM_NAME (null: any), and still exists.
bool WindowHasIdentity(::Display* display, ::Window window, const char* className, const char* title);

// Raises it above its siblings; false when it no longer exists.
bool ActivateWindow(::Display* display, ::Window id);

}  // namespace emu::x11
