// How a second start finds the full-screen saver that already runs: that
// saver owns the X selection QUELLIX_SAVER_S<screen> with its window. Any
// client may take a selection, or copy a window's class and title, so the
// owner counts only when the server says it is a window of a local process of
// this user that runs the same program: a look-alike never stands in for a
// saver, and with the password on never keeps the screen from locking.
#pragma once

#include <X11/Xlib.h>

namespace emu::x11 {

void ClaimRunningSaver(::Display* display, int screen, ::Window window);

// The running saver's window; 0 when there is none, or its owner does not
// check out (or the server cannot tell which process that is).
::Window RunningSaver(::Display* display, int screen);

}  // namespace emu::x11
