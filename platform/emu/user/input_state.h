// The keys and buttons held down, as the input reports left them.
#pragma once

#include "platform/win32.h"

namespace emu {

// The keyboard's state follows the key messages as they are taken from the
// queue, so that a message is translated with the state of its own time.
// character: what the key made, as reported with it.
void NoteKeyTaken(const win::MSG& msg, char32_t character);
bool ShiftIsDown();
// The character of the key message taken last (0: none). Taking it wipes it:
// TranslateMessage posts it as WM_CHAR, the password prompt keeps it to itself.
char32_t TakeKeyCharacter();
win::WPARAM MouseKeyState();  // MK_LBUTTON, MK_RBUTTON, MK_MBUTTON
void ResetInputState();

}  // namespace emu
