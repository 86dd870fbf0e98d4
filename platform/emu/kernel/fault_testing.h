// Lets tests see a fault through to its end: what the fault guard did before
// the exit, or a fuzzer's own handler in place of the exit.
#pragma once

namespace emu {

// Called inside the signal handler after the system's handler, just before
// the exit; null (the default) calls nothing. It may do only what is safe there.
void SetAfterFaultHook(void (*hook)());

}  // namespace emu
