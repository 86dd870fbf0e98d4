// The command-line tail that the process start-up hands to the entry.
#pragma once

namespace windows {

// The command line after the program's own name (which may be enclosed in
// double quotes) and after the blanks and control characters that follow it.
const char* CommandTail(const char* commandLine);

}  // namespace windows
