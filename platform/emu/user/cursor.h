// The cursor shape and the mouse capture.
#pragma once

#include <cstdint>

#include "platform/win32.h"

namespace emu {

win::HCURSOR ArrowCursor();     // the platform's standard cursor, set at start
std::uint32_t CaptureWindow();  // 0: none
void ForgetCapture(std::uint32_t windowId);
void ResetCursor();

// Asks the display where the cursor is and remembers it.
win::POINT ReadCursorPosition();
// Where the cursor was when last read: a made message's point, which would
// otherwise cost the display a question for every message.
win::POINT LastCursorPosition();

}  // namespace emu
