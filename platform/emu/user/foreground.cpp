/*
 * Tracks which window is in the foreground, ours or foreign, and sends the activation and focus
 * messages when that changes. The new id is stored before the old window is told, so a window
 * procedure that asks during those messages already gets the new one.
 */
#include "platform/emu/user/foreground.h"

#include "platform/emu/user/display.h"
#include "platform/emu/user/window_table.h"

namespace emu {
namespace {

std::uint32_t foreground = 0;

void Deactivate(std::uint32_t old, std::uint32_t next) {
  // Zero, a foreign window and a destroyed one have no record here and get no messages.
  if (!FindWindowRecord(old)) return;
  win::SendMessageA(ToHandle(old), win::WM_ACTIVATE, win::WA_INACTIVE, win::LPARAM(next));
  win::SendMessageA(ToHandle(old), win::WM_KILLFOCUS, next, 0);
}

}  // namespace

void ActivateWindow(std::uint32_t id) {
  if (foreground == id) return;
  std::uint32_t old = foreground;
  foreground = id;
  Deactivate(old, id);
  win::SendMessageA(ToHandle(id), win::WM_ACTIVATE, win::WA_ACTIVE, win::LPARAM(old));
  // If the window was destroyed while it handled WM_ACTIVATE, SendMessageA finds no record and
  // does nothing.
  win::SendMessageA(ToHandle(id), win::WM_SETFOCUS, old, 0);
}

std::uint32_t ForegroundId() { return foreground; }

void ForgetForeground(std::uint32_t id) {
  if (foreground == id) foreground = 0;
}

void ResetForeground() { foreground = 0; }

}  // namespace emu

namespace win {

BOOL WINAPI SetForegroundWindow(HWND window) {
  if (emu::FindWindowRecord(window)) {
    emu::ActivateWindow(emu::NativeAncestor(emu::ToId(window)));
    return TRUE;
  }
  std::uint32_t id = emu::ToId(window);
  // The foreground moves only once the back end has activated the foreign window; on refusal our
  // window stays active and hears nothing.
  if (!id || !emu::CurrentDisplay().ActivateForeignWindow(id)) return FALSE;
  std::uint32_t old = emu::foreground;
  emu::foreground = id;
  emu::Deactivate(old, id);
  return TRUE;
}

HWND WINAPI GetForegroundWindow() { return emu::ToHandle(emu::foreground); }

}  // namespace win
