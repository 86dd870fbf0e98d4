// The module instance handle: stored by HostEntry before any mode runs, read
// for the string resources, the setup dialog and the window class.
#pragma once

#include "platform/win32.h"

extern win::HINSTANCE instanceHandle;
