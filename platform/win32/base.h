// Basic types, handles and structures of the platform subset the saver uses.
// Layouts match the platform's so that the Windows build can pass them through.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32) && defined(__i386__)
// With stdcall the called function pops its arguments, so on 32-bit Windows a declaration, its
// definition and any function pointer to it must agree on WINAPI or the stack is left unbalanced.
#define WINAPI __attribute__((stdcall))
#else
#define WINAPI
#endif
#define CALLBACK WINAPI

namespace win {

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using INT = std::int32_t;
using UINT = std::uint32_t;
using BOOL = std::int32_t;
using CHAR = char;
using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;
using LPDWORD = DWORD*;
using LPBYTE = BYTE*;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using INT_PTR = std::intptr_t;
using COLORREF = DWORD;
using ATOM = WORD;

constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;

// Opaque handles: distinct pointer types, as the platform declares them.
#define QUELLIX_HANDLE(name) \
  struct name##__;           \
  using name = name##__*
// Each handle points to its own incomplete struct, so passing an HPEN where an HBRUSH is expected
// does not compile. HGDIOBJ is void* and takes either, but needs a cast on the way back.
QUELLIX_HANDLE(HWND);
QUELLIX_HANDLE(HINSTANCE);
QUELLIX_HANDLE(HDC);
QUELLIX_HANDLE(HPALETTE);
QUELLIX_HANDLE(HPEN);
QUELLIX_HANDLE(HBRUSH);
QUELLIX_HANDLE(HICON);
QUELLIX_HANDLE(HMENU);
QUELLIX_HANDLE(HKEY);
QUELLIX_HANDLE(HIMC);
#undef QUELLIX_HANDLE
using HGDIOBJ = void*;
using HGLOBAL = void*;
using HANDLE = void*;
using HMODULE = HINSTANCE;
using HCURSOR = HICON;
using FARPROC = INT_PTR(WINAPI*)();

struct POINT {
  LONG x;
  LONG y;
};

// The drawing code treats right and bottom as exclusive: {0, 0, 2, 1} covers two pixels.
struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

struct PALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
};

// A header for a variable-length block: palPalEntry is the first of palNumEntries entries. The
// struct is 8 bytes and each further entry adds 4, so 256 entries need 8 + 255 * 4 = 1028 bytes.
struct LOGPALETTE {
  WORD palVersion;
  WORD palNumEntries;
  PALETTEENTRY palPalEntry[1];
};

inline constexpr WORD LOWORD(UINT_PTR v) { return static_cast<WORD>(v & 0xFFFF); }
// Takes bits 16 to 31 and drops anything above them in a 64-bit value.
inline constexpr WORD HIWORD(UINT_PTR v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
inline constexpr DWORD MAKELONG(WORD lo, WORD hi) { return DWORD(lo) | (DWORD(hi) << 16); }
// The ID travels as the pointer's value, so the result must never be dereferenced.
inline LPCSTR MAKEINTRESOURCEA(WORD id) { return reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(id)); }

}  // namespace win
