#include <algorithm>

#include "platform/windows/native.h"
#include "platform/windows/testing.h"

using native::As;

namespace wintest {

win::HMODULE LoadResourcesOf(const std::string& path) {
  return As<win::HMODULE>(::LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
}

std::string ProgramFolder() {
  char path[MAX_PATH];
  const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, length);
  return folder.substr(0, folder.find_last_of('\\') + 1);
}

std::string SystemFolder() {
  char path[MAX_PATH];
  const UINT length = ::GetSystemDirectoryA(path, MAX_PATH);
  return std::string(path, length) + "\\";
}

Process::Process(const std::string& program, const std::string& arguments, const std::string& currentFolder) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  std::string line = "\"";  // the platform may write into it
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
  if (::WaitForSingleObject(handle, 0) == WAIT_TIMEOUT) {
    ::TerminateProcess(handle, 1);
    ::WaitForSingleObject(handle, 10000);
  }
  ::CloseHandle(handle);
}

std::optional<win::DWORD> Process::WaitForExit(win::DWORD timeoutMs) {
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
    if (done()) return true;
    const DWORD elapsed = ::GetTickCount() - start;
    if (elapsed >= timeoutMs) return false;
    // Wakes for the next message, or looks again a little later.
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, std::min<DWORD>(timeoutMs - elapsed, 20), QS_ALLINPUT);
  }
}

bool SetUserDword(const char* subKey, const char* name, win::DWORD value) {
  ::HKEY key = nullptr;
  if (::RegCreateKeyExA(HKEY_CURRENT_USER, subKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  const DWORD data = value;
  const bool stored = ::RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                                       sizeof data) == ERROR_SUCCESS;
  ::RegCloseKey(key);
  return stored;
}

}  // namespace wintest
