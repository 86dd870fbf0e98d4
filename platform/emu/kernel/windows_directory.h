// The platform's Windows directory on Linux: a per-user folder for
// control.ini and the registry values. It is $QUELLIX_HOME, else
// $XDG_CONFIG_HOME/quellix, else ~/.config/quellix, looked up at every call.
#pragma once

#include <string>

namespace emu {

// Empty when no folder can be named (no home directory).
std::string WindowsDirectory();

// Creates the folder and its missing parents, private to the user; false
// with errno saying why.
bool MakeWindowsDirectory();

}  // namespace emu
