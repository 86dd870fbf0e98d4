// Kernel services: ticks, global memory, profile files, string resources,
// components loaded by name, the per-user registry and system parameters.
#pragma once

#include "platform/win32/base.h"

namespace win {

// Ticks and sleeping.
DWORD WINAPI GetTickCount();
void WINAPI Sleep(DWORD milliseconds);

// Movable global memory.
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
HGLOBAL WINAPI GlobalAlloc(UINT flags, std::size_t bytes);
LPVOID WINAPI GlobalLock(HGLOBAL memory);
BOOL WINAPI GlobalUnlock(HGLOBAL memory);
HGLOBAL WINAPI GlobalFree(HGLOBAL memory);

// Profile (INI) files. A bare file name lies in the Windows directory.
UINT WINAPI GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR file);
DWORD WINAPI GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                                      DWORD capacity, LPCSTR file);
BOOL WINAPI WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR text, LPCSTR file);
UINT WINAPI GetWindowsDirectoryA(LPSTR buffer, UINT capacity);

// Formatting (the subset of wsprintfA the system uses: %u, %d, %s, %x).
int wsprintfA(LPSTR buffer, LPCSTR format, ...);

// String resources of a module.
int WINAPI LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int capacity);

// Components looked up at run time.
HMODULE WINAPI LoadLibraryA(LPCSTR name);
HMODULE WINAPI GetModuleHandleA(LPCSTR name);
FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR name);
BOOL WINAPI FreeLibrary(HMODULE module);

// The per-user registry (read side).
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<UINT_PTR>(0x80000001u));
constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_MORE_DATA = 234;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
LONG WINAPI RegOpenKeyA(HKEY parent, LPCSTR subKey, HKEY* result);
LONG WINAPI RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                             LPDWORD dataSize);
LONG WINAPI RegCloseKey(HKEY key);

// System parameters.
constexpr UINT SPI_SCREENSAVERRUNNING = 97;
constexpr UINT SPI_GETSCREENSAVERRUNNING = 114;
BOOL WINAPI SystemParametersInfoA(UINT action, UINT uiParam, LPVOID pvParam, UINT winIni);

// The guard around a whole mode (our own addition to the subset): when a fatal
// fault escapes, the platform calls onFault and ends the process with
// FAULT_EXIT_CODE; the display takes back what the process held (its windows,
// grabs and colormaps) as the process ends. A null onFault removes the guard.
using FAULTHANDLER = void (*)();
constexpr int FAULT_EXIT_CODE = 3;
void SetFaultGuard(FAULTHANDLER onFault);

}  // namespace win
