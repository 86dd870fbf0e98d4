// Where the Windows build looks for DLLs: in the system folder alone, never
// in the current folder, the program's folder or PATH, where anyone may have
// planted a file of the name.
#pragma once

#include "platform/win32.h"

namespace windows {

// For the whole process, once at its start: DLLs loaded by name later, and
// their dependencies, come from the system folder.
void SearchDllsInSystemFolderOnly();

// A component and its dependencies from the system folder, whatever the
// process's search path.
win::HMODULE LoadFromSystemFolder(const char* name);

}  // namespace windows
