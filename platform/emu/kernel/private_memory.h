// What the process holds in memory (a half-typed password, the prompt's
// field) stays inside it: no core file is written, and other processes of the
// same user may neither trace it nor read its memory.
#pragma once

namespace emu {

// Call first thing at start-up; a step that the system refuses is said on
// stderr, and the run goes on.
void KeepMemoryPrivate();

}  // namespace emu
