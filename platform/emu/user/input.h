// What a display back end reports to the platform; the platform turns it into
// the input messages the platform posts (WM_KEYDOWN, WM_SYSKEYDOWN with Alt,
// WM_xBUTTONDOWN/UP, WM_MOUSEMOVE) for the window that should get them.
#pragma once

#include <cstdint>

#include "platform/win32.h"

namespace emu {

enum class MouseButton { left, right, middle };

// target: the window the event belongs to, or null to let the platform choose
// (keys: the foreground window; the mouse: the capture, else the window under
// the cursor). Disabled windows get no input. character: what the key makes
// with the modifiers held, through the keyboard map (0: nothing).
void ReportKey(win::UINT virtualKey, char32_t character, bool down, bool alt, win::HWND target = nullptr);
void ReportButton(MouseButton button, bool down, win::HWND target = nullptr);
void ReportCursorMoved(win::HWND target = nullptr);  // read the position with CursorPosition

// A native window's contents were lost (uncovered): it is erased and painted.
void ReportExposed(std::uint32_t nativeId);

// A foreign window went away: our children of it are destroyed.
void ReportForeignWindowGone(std::uint32_t id);

// The screen changed size (Display::Size), or a foreign window its size or
// place: the windows that filled it fill it again (screen_changes.cpp).
void ReportScreenResized();
void ReportForeignWindowMoved(std::uint32_t id);

}  // namespace emu
