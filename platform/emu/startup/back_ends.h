// The parts of the Linux program that its build chose (QUELLIX_X11,
// QUELLIX_WAYLAND, QUELLIX_GTK): the display back ends, in the order in which
// they are preferred, and the view that shows dialogs.
#pragma once

#include <vector>

#include "platform/emu/user/display.h"

namespace startup {

const std::vector<emu::DisplayBackEnd>& DisplayBackEnds();

// Without GTK no dialog can be shown: DialogBoxParamA then says so and gives -1.
void UseDialogView();

// For the modes that open with a dialog: one can be shown, on the back end
// asked for where one is; false, said on stderr, when none can.
bool StartDialogs(const emu::DisplayBackEnd* asked);

}  // namespace startup
