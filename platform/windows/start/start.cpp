// The process start-up of quellix.scr: the entry gets the module and the
// command-line tail, and its result, returned from here, goes through the
// run-time's normal exit and becomes the exit code.
#include "host/entry.h"
#include "platform/windows/command_tail.h"
#include "platform/windows/native.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  return HostEntry(native::As<win::HINSTANCE>(instance), windows::CommandTail(::GetCommandLineA()));
}
