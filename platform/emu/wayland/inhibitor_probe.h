// Whether the input inhibitor is free: the compositor answers a request for
// it with a fatal error while another client holds it (a screen locker), so
// the question is asked on a connection of its own, which may die of it.
#pragma once

namespace emu::wayland {

// name: the display, nullptr for $WAYLAND_DISPLAY.
bool InputInhibitorFree(const char* name);

}  // namespace emu::wayland
