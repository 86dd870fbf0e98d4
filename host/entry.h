// Process entry: one mode, chosen by the first letter of the command-line tail.
// The mode's result becomes the process exit code.
#pragma once

#include "platform/win32.h"

int HostEntry(win::HINSTANCE instance, const char* commandTail);
win::HWND ParseWindowHandle(const char* position);
int PreviewMode(const char* position);
int ChangePasswordMode(const char* position);
