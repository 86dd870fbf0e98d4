// The icons LoadIconA can find: the platform's stock icons and the icon
// groups of the program's resources, which the resource table announces.
#pragma once

#include "platform/win32.h"

namespace emu {

void AddIconResource(win::WORD id);

}  // namespace emu
