// Kernel services of the Windows build, passed to the platform as they are;
// only the two password components are loaded from the system folder alone,
// whatever the process's search path.
#include <cstdarg>

#include "platform/windows/dll_search.h"
#include "platform/windows/native.h"

using native::As;

namespace {

// A planted file of one of these names in the current or the program's folder
// would otherwise run as the screen-saver password check.
bool IsSystemOnlyComponent(const char* name) {
  // Case is ignored but the whole name must match: mpr.dll is taken, while a name with a folder in
  // front or without its extension goes the ordinary way.
  return name != nullptr && (lstrcmpiA(name, "PASSWORD.CPL") == 0 || lstrcmpiA(name, "MPR.DLL") == 0);
}

}  // namespace

namespace win {

// Wraps to 0 after about 49.7 days. Unsigned subtraction still gives the elapsed time: from
// 0xFFFFFFFB to 5 is 10 ms.
DWORD WINAPI GetTickCount() { return ::GetTickCount(); }
void WINAPI Sleep(DWORD milliseconds) { ::Sleep(milliseconds); }

HGLOBAL WINAPI GlobalAlloc(UINT flags, std::size_t bytes) { return ::GlobalAlloc(flags, bytes); }
LPVOID WINAPI GlobalLock(HGLOBAL memory) { return ::GlobalLock(memory); }
BOOL WINAPI GlobalUnlock(HGLOBAL memory) { return ::GlobalUnlock(memory); }
// Null means success; a failure gives the handle back.
HGLOBAL WINAPI GlobalFree(HGLOBAL memory) { return ::GlobalFree(memory); }

UINT WINAPI GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR file) {
  return ::GetPrivateProfileIntA(section, key, defaultValue, file);
}
DWORD WINAPI GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                                      DWORD capacity, LPCSTR file) {
  return ::GetPrivateProfileStringA(section, key, defaultValue, buffer, capacity, file);
}
BOOL WINAPI WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR text, LPCSTR file) {
  return ::WritePrivateProfileStringA(section, key, text, file);
}
UINT WINAPI GetWindowsDirectoryA(LPSTR buffer, UINT capacity) {
  return ::GetWindowsDirectoryA(buffer, capacity);
}

// A variadic call cannot pass its arguments on to another, so they go as a va_list to wvsprintfA.
// The buffer's size is not known here: the caller must provide room for the text, which the
// platform limits to 1024 characters.
int wsprintfA(LPSTR buffer, LPCSTR format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int length = ::wvsprintfA(buffer, format, arguments);
  va_end(arguments);
  return length;
}

int WINAPI LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int capacity) {
  return ::LoadStringA(As<::HINSTANCE>(instance), id, buffer, capacity);
}

// Both ways yield a module handle that GetProcAddress and FreeLibrary take alike, and null on
// failure.
HMODULE WINAPI LoadLibraryA(LPCSTR name) {
  return IsSystemOnlyComponent(name) ? windows::LoadFromSystemFolder(name)
                                     : As<HMODULE>(::LoadLibraryA(name));
}
HMODULE WINAPI GetModuleHandleA(LPCSTR name) { return As<HMODULE>(::GetModuleHandleA(name)); }
// The result has no real signature yet; the caller must cast it to the function's exact type and
// calling convention.
FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR name) {
  return native::AsProc<FARPROC>(::GetProcAddress(As<::HMODULE>(module), name));
}
BOOL WINAPI FreeLibrary(HMODULE module) { return ::FreeLibrary(As<::HMODULE>(module)); }

// The platform writes its handle straight into the caller's variable, which works because both
// HKEY types are one pointer wide. The registry calls return an error code, so 0 is success,
// unlike the BOOL calls.
LONG WINAPI RegOpenKeyA(HKEY parent, LPCSTR subKey, HKEY* result) {
  return ::RegOpenKeyA(As<::HKEY>(parent), subKey, As<::HKEY*>(result));
}
// dataSize goes both ways: the buffer's size in bytes on entry, the value's size on return. The
// DWORD pointers are converted because the two declarations may spell that type differently.
LONG WINAPI RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                             LPDWORD dataSize) {
  return ::RegQueryValueExA(As<::HKEY>(key), valueName, As<::LPDWORD>(reserved), As<::LPDWORD>(type), data,
                            As<::LPDWORD>(dataSize));
}
LONG WINAPI RegCloseKey(HKEY key) { return ::RegCloseKey(As<::HKEY>(key)); }

// What pvParam must point to, and whether it is read or written, depends on action; nothing here
// checks it.
BOOL WINAPI SystemParametersInfoA(UINT action, UINT uiParam, LPVOID pvParam, UINT winIni) {
  return ::SystemParametersInfoA(action, uiParam, pvParam, winIni);
}

}  // namespace win
