/*
 * Keeps the cursor handle, the capturing window and the last known pointer position as state of
 * the whole process. The position is refreshed only when ReadCursorPosition asks the display;
 * LastCursorPosition repeats it without asking.
 */
#include "platform/emu/user/cursor.h"

#include "platform/emu/user/display.h"
#include "platform/emu/user/window_table.h"

namespace emu {
namespace {

win::HCURSOR currentCursor = ArrowCursor();
std::uint32_t capture = 0;
win::POINT lastCursor{};

}  // namespace

win::HCURSOR ArrowCursor() { return reinterpret_cast<win::HCURSOR>(win::UINT_PTR(0x7F00)); }

std::uint32_t CaptureWindow() { return capture; }

void ForgetCapture(std::uint32_t windowId) {
  // The comparison keeps a window that goes away from ending another window's capture.
  if (capture == windowId) capture = 0;
}

void ResetCursor() {
  currentCursor = ArrowCursor();
  capture = 0;
  lastCursor = {};
}

win::POINT ReadCursorPosition() {
  CurrentDisplay().CursorPosition(&lastCursor);
  return lastCursor;
}

win::POINT LastCursorPosition() { return lastCursor; }

}  // namespace emu

namespace win {

BOOL WINAPI GetCursorPos(POINT* point) {
  if (point == nullptr) return FALSE;
  *point = emu::ReadCursorPosition();
  return TRUE;
}

// No cursor hides it; any cursor shows the display's standard one.
HCURSOR WINAPI SetCursor(HCURSOR cursor) {
  HCURSOR previous = emu::currentCursor;
  emu::currentCursor = cursor;
  // The negations reduce both handles to null or not, so the display is told only when the cursor
  // appears or disappears, not when one shape replaces another.
  if (!previous != !cursor) emu::CurrentDisplay().ShowCursor(cursor != nullptr);
  return previous;
}

HWND WINAPI SetCapture(HWND window) {
  HWND previous = emu::ToHandle(emu::capture);
  // A handle that is neither the desktop nor a known window leaves the capture as it was; the
  // previous holder is returned either way.
  if (emu::ToId(window) == emu::kDesktopId || emu::FindWindowRecord(window)) emu::capture = emu::ToId(window);
  return previous;
}

BOOL WINAPI ReleaseCapture() {
  emu::capture = 0;
  return TRUE;
}

}  // namespace win
