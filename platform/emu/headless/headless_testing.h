// What tests and tools may do to the windows, messages, input, display and
// system services of the emulated platform.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/emu/headless/headless_display.h"
#include "platform/emu/kernel/components.h"
#include "platform/emu/kernel/registry.h"
#include "platform/emu/user/input.h"
#include "platform/emu/user/message_loop.h"
#include "platform/emu/user/presentation.h"
#include "platform/emu/user/system_parameters.h"
#include "platform/emu/user/timers.h"
#include "platform/gdi/device.h"
#include "platform/win32.h"

namespace emu {

// Back to the state of a new process: no windows, classes, queued messages,
// timers, capture or foreground window; the standard cursor, shown, at 0, 0;
// a headless screen of 640 x 480; the palette device reset; no open registry
// keys; no component loaded and only built-in ones known; the screen saver
// not running; a timer resolution of 15.625 ms; no display failure. The
// clock is left as it is.
void ResetWorld();

void SetScreenSize(int width, int height);  // headless; call before making windows
// The headless screen changes size under the windows, as a display does.
void ResizeScreen(int width, int height);

// Input as the platform posts it. Without a target, keys go to the foreground
// window and the mouse to the capture or the window under the cursor. Keys
// make their characters as a plain keyboard does (lower-case letters, capitals
// while Shift is down, digits, space, Enter, Backspace, Tab, Escape);
// InjectCharacterKey gives the key the character that a keyboard map would.
void InjectKey(win::UINT virtualKey, bool alt = false, win::HWND target = nullptr);  // press and release
void InjectKeyEvent(win::UINT virtualKey, bool down, bool alt = false, win::HWND target = nullptr);
void InjectCharacterKey(win::UINT virtualKey, char32_t character);  // press and release
void InjectButton(MouseButton button, win::HWND target = nullptr);  // press and release at the cursor
void InjectCursorMove(int x, int y, win::HWND target = nullptr);    // moves the cursor, posts WM_MOUSEMOVE
void SetCursorPosition(int x, int y);                               // moves the cursor, posts nothing
bool CursorVisible();

// Runs the message loop over what waits now (posted, input, paint, due
// timers) without moving the clock. False once WM_QUIT was taken.
bool PumpMessages();
// The same for a span of time: the clock moves on to each due timer or frame
// in turn (a virtual clock jumps, a real one sleeps) until the span is over.
bool PumpMessagesFor(win::DWORD milliseconds);

// A window's client area as the screen shows it, through the system palette.
std::vector<gdi::Rgb> WindowPixels(win::HWND window);                 // row-major, width * height
std::optional<gdi::Rgb> WindowPixel(win::HWND window, int x, int y);  // none outside its visible area
int WindowPixelIndex(win::HWND window, int x, int y);                 // system palette index; -1 outside

// Windows of other processes, for previews and the single-instance test.
void AddForeignWindow(std::uint32_t id, win::RECT screenRect, std::string className = "",
                      std::string title = "");
void RemoveForeignWindow(std::uint32_t id);                      // our children of it are destroyed
void MoveForeignWindow(std::uint32_t id, win::RECT screenRect);  // and reports it
std::vector<win::MSG> ForeignPostedMessages();

}  // namespace emu
