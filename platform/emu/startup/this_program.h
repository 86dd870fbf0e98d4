// The program's own file, for starting it again (the saver under its
// keeper or its locker): as the kernel names it, never looked up on PATH.
#pragma once

#include <string>

namespace startup {

// Empty when the kernel cannot tell.
std::string ThisProgram();

}  // namespace startup
