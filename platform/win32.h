// The platform names the saver may use: our own declaration of the subset,
// written from the platform's documented behaviour. The system includes only
// this header; platform/emu/ (Linux) and platform/windows/ implement it.
#pragma once

#include "platform/win32/base.h"
#include "platform/win32/dialog.h"
#include "platform/win32/gdi.h"
#include "platform/win32/kernel.h"
#include "platform/win32/user.h"
