// What tests and tools may do to the emulated platform's one world beyond the
// platform's own calls: drive the clock, reset state, inject input, read
// surfaces and palettes. Each area keeps its part in its own header.
#pragma once

#include "platform/components/password_testing.h"
#include "platform/emu/clock.h"
#include "platform/emu/dialog_view.h"
#include "platform/emu/dispatch_testing.h"
#include "platform/emu/file_testing.h"
#include "platform/emu/user_testing.h"
#include "platform/gdi/device.h"
