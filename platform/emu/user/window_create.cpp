// CreateWindowExA: the platform's creation sequence. WM_NCCREATE answered
// FALSE or WM_CREATE answered -1 refuses the window; a refused WM_CREATE still
// destroys it as usual (WM_DESTROY, WM_NCDESTROY).
#include <algorithm>

#include "platform/emu/user/display.h"
#include "platform/emu/user/painting.h"
#include "platform/emu/user/presentation.h"
#include "platform/emu/user/window_table.h"

namespace emu {
namespace {

// Where the new window hangs: a child needs a parent (ours, foreign or the
// desktop); a popup made with a parent is owned by that parent's top-level
// window.
bool PlaceWindow(Window& window, win::HWND parent) {
  std::uint32_t parentId = ToId(parent) == kDesktopId ? 0 : ToId(parent);
  if (!(window.style & win::WS_CHILD)) {
    win::RECT ignored{};
    if (parentId && !FindWindowRecord(parentId))
      return CurrentDisplay().ForeignWindowRect(parentId, &ignored);
    window.owner = NativeAncestor(parentId);
    return true;
  }
  if (!parentId) return ToId(parent) == kDesktopId;  // the desktop's children are top-level windows
  window.parent = parentId;
  if (FindWindowRecord(parentId)) return true;
  win::RECT foreign{};
  if (!CurrentDisplay().ForeignWindowRect(parentId, &foreign)) return false;
  window.foreignParent = true;
  window.foreignArea = foreign;
  return true;
}

void MakeNativeWindow(Window& window) {
  if (!IsNativeLevel(window) || window.windowClass.dialog) return;
  NativeWindowRequest request{window.id,
                              window.foreignParent ? window.parent : 0,
                              ScreenRectOf(window),
                              bool(window.exStyle & win::WS_EX_TOPMOST),
                              bool(window.style & win::WS_VISIBLE),
                              window.windowClass.name,
                              window.title};
  CurrentDisplay().CreateNativeWindow(request);
  window.hasNativeWindow = true;
  RequestPresentation();
}

// A refused WM_NCCREATE: the window goes without WM_DESTROY.
void DiscardWindow(std::uint32_t id) {
  win::SendMessageA(ToHandle(id), win::WM_NCDESTROY, 0, 0);
  RemoveWindowRecord(id);
}

}  // namespace
}  // namespace emu

namespace win {

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                            LPVOID createParams) {
  const emu::WindowClass* windowClass = emu::FindClass(className);
  if (!windowClass) return nullptr;
  emu::Window candidate;
  candidate.windowClass = *windowClass;
  candidate.style = style & ~WS_VISIBLE;
  candidate.exStyle = exStyle;
  candidate.rect = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
  if (!emu::PlaceWindow(candidate, parent)) return nullptr;

  emu::Window& record = emu::AddWindowRecord();
  std::uint32_t id = record.id;
  candidate.id = id;
  record = std::move(candidate);
  HWND window = emu::ToHandle(id);

  CREATESTRUCTA create{createParams, instance, menu,      parent, height, width, y, x,
                       LONG(style),  title,    className, exStyle};
  if (!SendMessageA(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
    if (emu::FindWindowRecord(id)) emu::DiscardWindow(id);
    return nullptr;
  }
  if (emu::FindWindowRecord(id) &&
      SendMessageA(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(window);
    return nullptr;
  }
  emu::Window* created = emu::FindWindowRecord(id);
  if (!created) return nullptr;
  created->life = emu::WindowLife::alive;
  if (style & WS_VISIBLE) created->style |= WS_VISIBLE;
  emu::MakeNativeWindow(*created);
  if (style & WS_VISIBLE) emu::ShowNewWindow(id);
  return emu::FindWindowRecord(id) ? window : nullptr;
}

}  // namespace win
