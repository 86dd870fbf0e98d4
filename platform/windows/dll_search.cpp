#include "platform/windows/dll_search.h"

#include <string>

#include "platform/windows/native.h"

namespace windows {
namespace {

// Systems before Windows 8 have the search flags only with an update: there
// the system folder is named in full, and the component's dependencies are
// looked for beside it.
::HMODULE LoadByFullPath(const char* name) {
  char directory[MAX_PATH];
  const UINT length = ::GetSystemDirectoryA(directory, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  const std::string path = std::string(directory, length) + "\\" + name;
  return ::LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace

void SearchDllsInSystemFolderOnly() {
  using SetDirectories = BOOL(WINAPI*)(DWORD);
  const auto setDirectories = native::AsProc<SetDirectories>(
      ::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "SetDefaultDllDirectories"));
  if (setDirectories != nullptr) setDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

win::HMODULE LoadFromSystemFolder(const char* name) {
  ::HMODULE module = ::LoadLibraryExA(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (module == nullptr && ::GetLastError() == ERROR_INVALID_PARAMETER) module = LoadByFullPath(name);
  return native::As<win::HMODULE>(module);
}

}  // namespace windows
