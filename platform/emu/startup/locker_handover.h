// The lock on X11 belongs to quellix-locker, not to the saver: with the
// password on, `quellix /s` becomes the locker (the same process, so that
// whoever started it waits for the lock), and the locker runs quellix again
// as its saver, with --under-locker naming the window to draw in. The locker
// is found at a place fixed when quellix was built, never on PATH.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/emu/startup/saver_display.h"

namespace startup {

// "--under-locker ID" anywhere on the command line, taken out: the saver runs
// under the locker, inside the window ID. *problem when the id is bad.
std::optional<unsigned long> TakeLockerCover(std::vector<std::string>& arguments, std::string* problem);

// Whether the saver's display, once open, is X11's, whose lock is the locker's.
bool OnX11();

// For /s on X11 (the display is open, and closes on exec): the exit code
// when the saver does not run itself. 0 when a
// locker holds the display already (as for a second saver); with the password
// on, the process becomes the locker (given --verbose to hand on) and returns
// only when it cannot (-1, said why).
std::optional<int> HandOverToLocker(bool verbose);

// Where this program finds quellix-locker.
std::string LockerPath();

}  // namespace startup
