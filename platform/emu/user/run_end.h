// What asks a run to end or start afresh from outside the saver, acted on by
// the message loops after the back end's events: a terminating signal taken
// over by the back end (loop_wakeup.h) or a failed display ends the run as the
// platform ends it for a destroyed window: the native windows go, the saver
// tears its scene down, restores the palette and quits (with none, the loop
// quits). SIGUSR1 erases every native window again, and the saver starts a
// new scene on each erasure.
#pragma once

namespace emu {

void ActOnSignals();
void ActOnDisplayFailure();
void ResetDisplayFailure();

}  // namespace emu
