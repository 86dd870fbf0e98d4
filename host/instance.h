// The module instance handle: stored by the entry before any mode runs, used
// for the string resources, the setup dialog and the window class.
#pragma once

#include "platform/win32.h"

extern win::HINSTANCE instanceHandle;
