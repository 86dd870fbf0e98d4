// The keys and buttons held down, as the input reports left them.
#pragma once

#include "platform/win32.h"

namespace emu {

// The keyboard's state follows the key messages as they are taken from the
// queue, so that a message is translated with the state of its own time.
void NoteKeyTaken(const win::MSG& msg);
bool ShiftIsDown();
win::WPARAM MouseKeyState();  // MK_LBUTTON, MK_RBUTTON, MK_MBUTTON
void ResetInputState();

}  // namespace emu
