// Brings the platform's own header together with ours. Ours comes first:
// <windows.h> defines many of the same names as macros, so past this point the
// platform's spellings (::GetDC, WM_PAINT) are used and ours only qualified.
// Only platform/windows/ includes this.
#pragma once

#include <cstddef>

#include "platform/win32.h"

#undef WINAPI
#undef CALLBACK
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace native {

// Handles and structures cross between the two declarations unchanged: ours
// are laid out as the platform's (checked below).
template <typename To, typename From>
To As(From from) {
  static_assert(sizeof(To) == sizeof(From));
  return reinterpret_cast<To>(from);
}

// Callbacks take our handle types where the platform's take its own; the
// calling convention and the argument sizes are the same.
template <typename To, typename From>
To AsProc(From proc) {
  return reinterpret_cast<To>(reinterpret_cast<void (*)()>(proc));
}

#define QUELLIX_SAME_FIELD(ours, theirs, field)                     \
  static_assert(offsetof(ours, field) == offsetof(theirs, field) && \
                sizeof(ours::field) == sizeof(theirs::field))
static_assert(sizeof(win::POINT) == sizeof(::POINT));
QUELLIX_SAME_FIELD(win::POINT, ::POINT, y);
static_assert(sizeof(win::RECT) == sizeof(::RECT));
QUELLIX_SAME_FIELD(win::RECT, ::RECT, bottom);
static_assert(sizeof(win::MSG) == sizeof(::MSG));
QUELLIX_SAME_FIELD(win::MSG, ::MSG, lParam);
QUELLIX_SAME_FIELD(win::MSG, ::MSG, time);
QUELLIX_SAME_FIELD(win::MSG, ::MSG, pt);
static_assert(sizeof(win::PALETTEENTRY) == sizeof(::PALETTEENTRY));
QUELLIX_SAME_FIELD(win::PALETTEENTRY, ::PALETTEENTRY, peFlags);
QUELLIX_SAME_FIELD(win::LOGPALETTE, ::LOGPALETTE, palPalEntry);
static_assert(sizeof(win::WNDCLASSA) == sizeof(::WNDCLASSA));
QUELLIX_SAME_FIELD(win::WNDCLASSA, ::WNDCLASSA, hbrBackground);
QUELLIX_SAME_FIELD(win::WNDCLASSA, ::WNDCLASSA, lpszClassName);
static_assert(sizeof(win::CREATESTRUCTA) == sizeof(::CREATESTRUCTA));
QUELLIX_SAME_FIELD(win::CREATESTRUCTA, ::CREATESTRUCTA, style);
QUELLIX_SAME_FIELD(win::CREATESTRUCTA, ::CREATESTRUCTA, dwExStyle);
#undef QUELLIX_SAME_FIELD

}  // namespace native
