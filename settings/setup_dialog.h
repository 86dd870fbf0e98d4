// The setup dialog: the eight settings on the controls of dialog 2003,
// written to the profile file when the user confirms with OK.
#pragma once

#include "platform/win32.h"

// Result: 1 after OK, 0 after Cancel, -1 when the dialog cannot be made.
int ShowSetupDialog(win::HWND owner);
win::BOOL PrepareSetupDialog(win::HINSTANCE instance);
win::INT_PTR CALLBACK SetupDialogProc(win::HWND dialog, win::UINT message, win::WPARAM wParam,
                                      win::LPARAM lParam);
