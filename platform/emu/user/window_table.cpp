/*
 * Keeps the process's windows in one map keyed by id and answers from it how they nest, stack and
 * lie on the screen. Parents are stored as ids, not pointers, so a walk up the tree looks up each
 * record anew and stops at a native-level window. WindowAt combines the rest: it picks the
 * frontmost native-level window under a point, then descends through that window's shown children.
 */
#include "platform/emu/user/window_table.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/emu/user/display.h"

namespace emu {
namespace {

// Iterates by id, and ids only grow until a reset, so the last entries are the newest windows.
WindowRecords windows;
std::uint32_t nextId = kDesktopId + 1;

// Right and bottom edges lie outside, so of two windows side by side only one holds a point on the
// shared edge, and an empty rectangle holds none.
bool Contains(const win::RECT& rect, win::POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

std::uint32_t DeepestAt(std::uint32_t id, win::POINT screen) {
  std::vector<std::uint32_t> children = ChildrenOf(id);
  // Newest child first, since it lies above its older siblings; the first hit is followed down
  // without trying the others.
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    const Window* window = FindWindowRecord(*child);
    if (IsShown(*window) && Contains(VisibleScreenRect(*window), screen)) return DeepestAt(*child, screen);
  }
  return id;
}

}  // namespace

win::HWND ToHandle(std::uint32_t id) { return reinterpret_cast<win::HWND>(win::UINT_PTR(id)); }

std::uint32_t ToId(win::HWND window) {
  auto value = reinterpret_cast<win::UINT_PTR>(window);
  return value <= 0xFFFFFFFFu ? std::uint32_t(value) : 0;
}

Window* FindWindowRecord(std::uint32_t id) {
  auto found = windows.find(id);
  return found == windows.end() ? nullptr : found->second.get();
}

Window* FindWindowRecord(win::HWND window) { return FindWindowRecord(ToId(window)); }

Window& AddWindowRecord() {
  auto window = std::make_unique<Window>();
  window->id = nextId++;
  // Taken before the move empties the pointer; it stays valid while other records come and go.
  Window& record = *window;
  windows.emplace(record.id, std::move(window));
  return record;
}

void RemoveWindowRecord(std::uint32_t id) { windows.erase(id); }

void ResetWindowTable() {
  windows.clear();
  nextId = kDesktopId + 1;
}

const WindowRecords& AllWindows() { return windows; }

std::vector<std::uint32_t> WindowIds() {
  std::vector<std::uint32_t> ids;
  for (const auto& entry : windows) ids.push_back(entry.first);
  return ids;
}

std::vector<std::uint32_t> ChildrenOf(std::uint32_t id) {
  std::vector<std::uint32_t> ids;
  // A foreign parent's number may equal one of our ids, so those windows are left out before the
  // comparison.
  for (const auto& [childId, window] : windows)
    if (!window->foreignParent && window->parent == id && (window->style & win::WS_CHILD))
      ids.push_back(childId);
  return ids;
}

std::vector<std::uint32_t> OwnedBy(std::uint32_t id) {
  std::vector<std::uint32_t> ids;
  for (const auto& [ownedId, window] : windows)
    if (window->owner == id) ids.push_back(ownedId);
  return ids;
}

bool IsNativeLevel(const Window& window) { return window.parent == 0 || window.foreignParent; }

bool IsDescendant(std::uint32_t id, std::uint32_t ancestor) {
  // For 5 inside 4 inside 2, ancestor 2 is found at the second step; a window is not its own
  // descendant.
  for (const Window* window = FindWindowRecord(id); window && !IsNativeLevel(*window);
       window = FindWindowRecord(window->parent))
    if (window->parent == ancestor) return true;
  return false;
}

std::uint32_t NativeAncestor(std::uint32_t id) {
  const Window* window = FindWindowRecord(id);
  while (window && !IsNativeLevel(*window)) window = FindWindowRecord(window->parent);
  // 0 when the id is unknown or a parent's record is missing.
  return window ? window->id : 0;
}

bool IsShown(const Window& window) {
  for (const Window* w = &window; w; w = IsNativeLevel(*w) ? nullptr : FindWindowRecord(w->parent))
    if (!(w->style & win::WS_VISIBLE)) return false;
  return true;
}

win::RECT ScreenRectOf(const Window& window) {
  win::POINT origin{0, 0};
  if (window.foreignParent) {
    origin = {window.foreignArea.left, window.foreignArea.top};
  } else if (const Window* parent = IsNativeLevel(window) ? nullptr : FindWindowRecord(window.parent)) {
    // A child at {10, 20, 30, 40} in a parent whose corner is at (100, 50) lies at {110, 70, 130,
    // 90}.
    win::RECT parentRect = ScreenRectOf(*parent);
    origin = {parentRect.left, parentRect.top};
  }
  return {window.rect.left + origin.x, window.rect.top + origin.y, window.rect.right + origin.x,
          window.rect.bottom + origin.y};
}

win::RECT VisibleScreenRect(const Window& window) {
  win::RECT own = ScreenRectOf(window);
  // Each level is cut by its parent's visible part; the screen and the foreign area cut the
  // native-level window at the top.
  if (const Window* parent = IsNativeLevel(window) ? nullptr : FindWindowRecord(window.parent))
    return Intersect(own, VisibleScreenRect(*parent));
  ScreenSize screen = CurrentDisplay().Size();
  win::RECT visible = Intersect(own, {0, 0, screen.width, screen.height});
  return window.foreignParent ? Intersect(visible, window.foreignArea) : visible;
}

bool IsAbove(const Window& a, const Window& b) {
  bool aTop = a.exStyle & win::WS_EX_TOPMOST, bTop = b.exStyle & win::WS_EX_TOPMOST;
  return aTop != bTop ? aTop : a.id > b.id;
}

std::uint32_t WindowAt(win::POINT screen) {
  const Window* best = nullptr;
  for (const auto& entry : windows) {
    const Window& window = *entry.second;
    if (IsNativeLevel(window) && window.life != WindowLife::destroying && IsShown(window) &&
        Contains(VisibleScreenRect(window), screen) && (!best || IsAbove(window, *best)))
      best = &window;
  }
  return best ? DeepestAt(best->id, screen) : 0;
}

win::RECT Intersect(const win::RECT& a, const win::RECT& b) {
  win::RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
  // {0, 0, 10, 10} and {20, 0, 30, 10} give left 20 and right 10; such inverted results become
  // zeros.
  if (IsEmpty(r)) r = {0, 0, 0, 0};
  return r;
}

bool IsEmpty(const win::RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

}  // namespace emu
