// The system's screen-saver password switch on Linux: `quellix --use-password
// on|off` sets the per-user value that decides whether the saver asks for the
// password before it ends.
#pragma once

#include <optional>

namespace components {

// The exit code when it could not be changed: no password is set for "on",
// the folder is not the user's alone, or the file cannot be written.
constexpr int kSwitchNotChanged = 4;

// The exit code when the arguments are this switch (0 when it was set, -1 for
// a bad value, kSwitchNotChanged); none for any other command line.
std::optional<int> HandlePasswordSwitch(int argc, const char* const* argv);

// Whether the saver would ask for the password now.
bool PasswordSwitchedOn();

}  // namespace components
