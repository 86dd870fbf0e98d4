// Where the password prompt stands in the saver's window: centred on the
// monitor the user is at (the window may span several), kept inside the
// window where it fits.
#pragma once

#include "platform/win32.h"

namespace components {

// The prompt's top-left in the saver's client area.
win::POINT PromptPlace(win::HWND saver);

}  // namespace components
