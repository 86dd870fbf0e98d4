// "PASSWORD.CPL": the screen saver's password prompt. It runs modally on the
// caller's thread above the saver window, in a message loop of its own, so
// the saver keeps receiving its timer messages and keeps animating.
#pragma once

#include "platform/win32.h"

namespace components {

// Non-zero when the typed password matches; 0 on a wrong password, on
// Escape, after kPromptPatienceMs without a key, or when the saver window
// goes away. While no password is set, nothing matches.
win::BOOL WINAPI VerifyScreenSavePwd(win::HWND saver);

constexpr win::DWORD kPromptPatienceMs = 30000;

}  // namespace components
