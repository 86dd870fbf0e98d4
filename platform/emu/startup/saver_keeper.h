// With the password on, the full-screen saver on Wayland runs as the child of
// a small parent: the session lock that the saver takes stays locked if it
// dies (the compositor's promise), and the parent then starts it again, after
// a pause that grows while it keeps dying at once (kernel/restarting_child.h,
// never given up, and outliving the parent if it is killed); the new
// saver takes the lock over and asks for the password again. The parent
// opens no display and draws nothing; a terminating signal it gets goes to
// the saver, and it ends by that signal once the saver has.
#pragma once

#include <string>

#include "platform/emu/startup/saver_display.h"

namespace startup {

// Whether this start is to keep the saver rather than be it: the full-screen
// saver, on Wayland, with the password on, not already kept.
bool KeepsTheSaver(const std::string& tail, const DisplayOptions& options);

// Runs this program with argv again as the saver until it ends of itself:
// its exit code, or the end by the signal that ended it when the session was
// not locked.
int KeepSaverRunning(char** argv);

}  // namespace startup
