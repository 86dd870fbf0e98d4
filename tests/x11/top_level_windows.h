// Finding the windows that programs under test show, as another client sees them.
#pragma once

#include <X11/Xlib.h>

#include <functional>

namespace x11test {

// A top-level window with this WM_CLASS class and WM_NAME (null: any) that
// skip does not refuse; 0 when there is none.
::Window FindTopLevelWindow(::Display* display, ::Window root, const char* className, const char* title,
                            const std::function<bool(::Window)>& skip = nullptr);

}  // namespace x11test
