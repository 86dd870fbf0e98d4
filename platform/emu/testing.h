// What tests and tools may do to the emulated platform's one world beyond the
// platform's own calls: drive the clock, reset state, inject input, read
// surfaces and palettes. Each area keeps its part in its own header.
#pragma once

#include "platform/components/password_testing.h"
#include "platform/emu/dialog/dialog_view.h"
#include "platform/emu/headless/headless_testing.h"
#include "platform/emu/kernel/clock.h"
#include "platform/emu/kernel/file_testing.h"
#include "platform/emu/user/dispatch_hook.h"
#include "platform/gdi/device.h"
