// The display back end's part in the fault guard: how to put the display back
// (grabs, colormap) when a fatal signal ends the process. The step runs inside
// a signal handler, so it must do only what is safe there.
#pragma once

namespace emu {

void SetDisplayRestore(void (*restore)());

}  // namespace emu
