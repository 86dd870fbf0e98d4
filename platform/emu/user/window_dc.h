// Drawing contexts of windows: each draws on the screen surface at its
// window's place, clipped to the window and its parents.
#pragma once

#include "platform/emu/user/window_table.h"

namespace emu {

void DeleteWindowDCs(Window& window);
void ResetWindowDCs();

}  // namespace emu
