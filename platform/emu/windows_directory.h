// The platform's Windows directory on Linux: one folder per user that holds
// the profile files and the per-user registry.
#pragma once

#include <string>

namespace emu {

// $QUELLIX_HOME, else $XDG_CONFIG_HOME/quellix, else ~/.config/quellix.
std::string WindowsDirectory();

// Creates the folder (and its parents) when missing; false when that fails.
bool EnsureWindowsDirectory();

}  // namespace emu
