// "PASSWORD.CPL" for a saver that runs under the locker (quellix-locker):
// the locker shows the prompt and checks the password itself, so this only
// asks it over the verify link and waits for its yes or no, in a message loop
// of its own so that the saver keeps animating meanwhile. The decision to
// unlock stays the locker's: a yes here only lets the saver close.
#pragma once

#include "platform/win32.h"

namespace components {

// Registers the locker's verifier as "PASSWORD.CPL", asking over fd.
void UseLockerVerifier(int fd);

// Non-zero once the locker said yes; 0 when it said no, when the link is
// gone, when the saver window goes or when the program quits.
win::BOOL WINAPI VerifyScreenSavePwdWithLocker(win::HWND saver);

}  // namespace components
