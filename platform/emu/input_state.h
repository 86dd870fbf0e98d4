// The keys and buttons held down, as the input reports left them.
#pragma once

#include "platform/win32.h"

namespace emu {

bool ShiftIsDown();
win::WPARAM MouseKeyState();  // MK_LBUTTON, MK_RBUTTON, MK_MBUTTON
void ResetInputState();

}  // namespace emu
