// GTK for the platform's own files. GLib's TRUE and FALSE macros would
// replace the platform's constants of those names: the platform's header
// comes first, and files that include this one say true and false.
#pragma once

// clang-format off
#include "platform/win32.h"
#include <gtk/gtk.h>
// clang-format on
