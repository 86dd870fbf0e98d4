// Dialogs on a desktop: each modal dialog of the program is shown as a GTK 3
// window, and GTK's events run inside the platform's message loops. Without
// a display a dialog cannot be made (DialogBoxParamA gives -1).
#pragma once

namespace emu::gtk {

void UseGtkDialogs();

}  // namespace emu::gtk
