// Dialogs on a desktop: each modal dialog of the program is shown as a GTK 3
// window, and GTK's events run inside the platform's message loops. Without
// a display a dialog cannot be made (DialogBoxParamA gives -1).
#pragma once

namespace emu::gtk {

void UseGtkDialogs();

// GTK started, on `backend` (GDK's name: "x11", "wayland") where one is
// asked for, else on the one GTK finds. Once a process; false, said on
// stderr, when no display can be had.
bool StartGtk(const char* backend = nullptr);

}  // namespace emu::gtk
