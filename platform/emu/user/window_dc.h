// Drawing contexts of windows: each draws on the screen surface at its
// window's place, clipped to the window and its parents.
#pragma once

#include "platform/emu/user/window_table.h"

namespace emu {

void DeleteWindowDCs(Window& window);
// After windows moved or the screen changed size: every context draws at its
// window's place again, clipped anew.
void PlaceAllDCs();
void ResetWindowDCs();

}  // namespace emu
