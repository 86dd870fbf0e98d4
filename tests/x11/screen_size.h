// The screen's size changed through RandR, as a docked laptop or a monitor
// plugged in changes it.
#pragma once

#include <X11/Xlib.h>

namespace x11test {

// On the test's Xvfb, which takes sizes up to the one it started with; its
// one CRTC is switched off, so that a smaller size is taken too.
void ResizeScreen(Display* display, int width, int height);

}  // namespace x11test
