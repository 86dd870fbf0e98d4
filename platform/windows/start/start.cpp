// The process start-up of quellix.scr: the entry gets the module and the
// command-line tail, and its result, returned from here, goes through the
// run-time's normal exit and becomes the exit code. Before anything is
// loaded by name, the DLL search is kept to the system folder.
#include "host/entry.h"
#include "platform/windows/command_tail.h"
#include "platform/windows/dll_search.h"
#include "platform/windows/native.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  windows::SearchDllsInSystemFolderOnly();
  return HostEntry(native::As<win::HINSTANCE>(instance), windows::CommandTail(::GetCommandLineA()));
}
