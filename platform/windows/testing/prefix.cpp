// The test prefix: its folders, per-user registry values and programs' resources.
#include "platform/windows/native.h"
#include "platform/windows/testing.h"

using native::As;

namespace wintest {

// The file is mapped as data: its entry point is not called and its imports are not loaded.
win::HMODULE LoadResourcesOf(const std::string& path) {
  return As<win::HMODULE>(::LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
}

// Type and id become integer names, so resources named by a string are not found. Each step runs
// only if the one before succeeded, so one test of bytes covers them all.
std::string ResourceBytes(win::HMODULE module, int type, int id) {
  const ::HMODULE from = As<::HMODULE>(module);
  ::HRSRC found = ::FindResourceA(from, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(type));
  ::HGLOBAL loaded = found != nullptr ? ::LoadResource(from, found) : nullptr;
  const void* bytes = loaded != nullptr ? ::LockResource(loaded) : nullptr;
  if (bytes == nullptr) return {};
  // The size comes from the resource entry, so zero bytes inside the data are kept.
  return std::string(static_cast<const char*>(bytes), ::SizeofResource(from, found));
}

bool ManifestActivates(const std::string& path, int id) {
  ACTCTXA request{};
  request.cbSize = sizeof request;
  // Without this flag the platform ignores lpResourceName.
  request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  request.lpSource = path.c_str();
  request.lpResourceName = MAKEINTRESOURCEA(id);
  ::HANDLE context = ::CreateActCtxA(&request);
  // Failure is INVALID_HANDLE_VALUE here, not null.
  if (context == INVALID_HANDLE_VALUE) return false;
  ::ReleaseActCtx(context);
  return true;
}

std::string ProgramFolder() {
  char path[MAX_PATH];
  const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, length);
  // The + 1 keeps the backslash: C:\t\a.exe gives C:\t\.
  return folder.substr(0, folder.find_last_of('\\') + 1);
}

std::string SystemFolder() {
  char path[MAX_PATH];
  const UINT length = ::GetSystemDirectoryA(path, MAX_PATH);
  return std::string(path, length) + "\\";
}

bool SetUserDword(const char* subKey, const char* name, win::DWORD value) {
  ::HKEY key = nullptr;
  // Creates the key if it is missing and opens it otherwise.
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
