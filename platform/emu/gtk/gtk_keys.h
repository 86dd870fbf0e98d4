// GDK's keys as the platform's virtual keys.
#pragma once

#include "platform/emu/gtk/gtk_headers.h"
#include "platform/win32.h"

namespace emu::gtk {

// 0 for a key the dialogs have no use for.
win::UINT VirtualKeyOf(guint keyval);

}  // namespace emu::gtk
