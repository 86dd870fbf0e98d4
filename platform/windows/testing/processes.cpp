// Programs started by the tests, and waiting with the message loop running.
#include <algorithm>

#include "platform/windows/native.h"
#include "platform/windows/testing.h"

using native::As;

namespace wintest {

// When the start fails, handle stays null, which Started(), WaitForExit() and the destructor test
// for.
Process::Process(const std::string& program, const std::string& arguments, const std::string& currentFolder) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  std::string line = "\"";  // the platform may write into it
  // The quotes keep a folder with blanks in one piece, since the platform takes the program from
  // the first word of this line.
  line.append(ProgramFolder()).append(program).append("\" ").append(arguments);
  if (::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, currentFolder.c_str(),
                       &startup, &started)) {
    ::CloseHandle(started.hThread);
    handle = started.hProcess;
    id = started.dwProcessId;
  }
}

Process::~Process() {
  if (handle == nullptr) return;
  // A time of 0 only asks whether it has ended. The wait after ending it lets the program be gone
  // before the test goes on.
  if (::WaitForSingleObject(handle, 0) == WAIT_TIMEOUT) {
    ::TerminateProcess(handle, 1);
    ::WaitForSingleObject(handle, 10000);
  }
  ::CloseHandle(handle);
}

std::optional<win::DWORD> Process::WaitForExit(win::DWORD timeoutMs) {
  // Polling through PumpUntil keeps this thread answering messages that the program may send to
  // its windows.
  if (handle == nullptr ||
      !PumpUntil([this] { return ::WaitForSingleObject(handle, 0) == WAIT_OBJECT_0; }, timeoutMs)) {
    return std::nullopt;
  }
  DWORD code = 0;
  ::GetExitCodeProcess(handle, &code);
  return code;
}

win::HWND Process::WaitForWindow(const char* className, const char* title, win::DWORD timeoutMs) {
  ::HWND found = nullptr;
  PumpUntil(
      [&] {
        // Other processes may have windows of the same class and title, so the search goes on
        // behind each one found until the process id matches.
        for (found = ::FindWindowExA(nullptr, nullptr, className, title); found != nullptr;
             found = ::FindWindowExA(nullptr, found, className, title)) {
          DWORD owner = 0;
          ::GetWindowThreadProcessId(found, &owner);
          if (owner == id) return true;
        }
        return false;
      },
      timeoutMs);
  return As<win::HWND>(found);
}

bool PumpUntil(const std::function<bool()>& done, win::DWORD timeoutMs) {
  const DWORD start = ::GetTickCount();
  for (;;) {
    ::MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
    // Asked before the time is checked, so a timeout of 0 still tests the condition once.
    if (done()) return true;
    // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 is 0x20.
    const DWORD elapsed = ::GetTickCount() - start;
    if (elapsed >= timeoutMs) return false;
    // Wakes for the next message, or looks again a little later.
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, std::min<DWORD>(timeoutMs - elapsed, 20), QS_ALLINPUT);
  }
}

}  // namespace wintest
