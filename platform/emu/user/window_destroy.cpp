// DestroyWindow in the platform's order: owned windows go first; then the
// window gets WM_DESTROY while its children still exist, the children are
// destroyed, and WM_NCDESTROY ends it. Its timers, queued messages, contexts
// and native window go with it.
#include "platform/emu/user/cursor.h"
#include "platform/emu/user/display.h"
#include "platform/emu/user/foreground.h"
#include "platform/emu/user/input.h"
#include "platform/emu/user/message_queue.h"
#include "platform/emu/user/painting.h"
#include "platform/emu/user/timers.h"
#include "platform/emu/user/window_dc.h"
#include "platform/emu/user/window_table.h"

namespace emu {
namespace {

void DestroyEach(const std::vector<std::uint32_t>& ids) {
  for (std::uint32_t id : ids)
    if (const Window* window = FindWindowRecord(id); window && window->life != WindowLife::destroying)
      win::DestroyWindow(ToHandle(id));
}

}  // namespace

void ReportForeignWindowGone(std::uint32_t id) {
  std::vector<std::uint32_t> children;
  for (std::uint32_t child : WindowIds())
    if (FindWindowRecord(child)->foreignParent && FindWindowRecord(child)->parent == id)
      children.push_back(child);
  DestroyEach(children);
}

}  // namespace emu

namespace win {

BOOL WINAPI DestroyWindow(HWND window) {
  emu::Window* record = emu::FindWindowRecord(window);
  if (!record || record->life == emu::WindowLife::destroying) return FALSE;
  std::uint32_t id = record->id;
  record->life = emu::WindowLife::destroying;
  emu::DestroyEach(emu::OwnedBy(id));

  record = emu::FindWindowRecord(id);
  bool wasShown = emu::IsShown(*record);
  RECT area = emu::VisibleScreenRect(*record);
  record->style &= ~WS_VISIBLE;  // hidden: it loses the capture and the activation
  emu::ForgetCapture(id);
  emu::ForgetForeground(id);
  SendMessageA(window, WM_DESTROY, 0, 0);
  emu::DestroyEach(emu::ChildrenOf(id));
  SendMessageA(window, WM_NCDESTROY, 0, 0);

  record = emu::FindWindowRecord(id);
  emu::KillTimersOf(id);
  emu::PurgeMessagesOf(id);
  emu::DeleteWindowDCs(*record);
  if (record->hasNativeWindow) emu::CurrentDisplay().DestroyNativeWindow(id);
  emu::Window gone = std::move(*record);
  emu::RemoveWindowRecord(id);
  if (wasShown) emu::InvalidateUncovered(gone, area);
  return TRUE;
}

}  // namespace win
