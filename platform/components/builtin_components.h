// The components built into the Linux program, for LoadLibraryA to find by
// name: "PASSWORD.CPL" (the password prompt) and "MPR.DLL" (the
// change-password dialog).
#pragma once

namespace components {

void RegisterBuiltinComponents();

}  // namespace components
