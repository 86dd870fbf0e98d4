// The windows of the process: records, handles and geometry. Handles are small
// 32-bit numbers (the command line passes them in decimal); numbers are never
// used twice in one world, so a destroyed handle stays invalid.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/emu/user/window_classes.h"
#include "platform/win32.h"

namespace emu {

enum class WindowLife { creating, alive, destroying };

struct Window {
  std::uint32_t id = 0;
  WindowClass windowClass;  // a copy: the class cannot go while its windows live
  win::DWORD style = 0;     // WS_VISIBLE only once the window is shown
  win::DWORD exStyle = 0;
  std::uint32_t parent = 0;  // WS_CHILD: the parent, ours or foreign
  bool foreignParent = false;
  win::RECT foreignArea{};  // where the foreign parent's client area lies on the screen
  std::uint32_t owner = 0;  // a popup made with a parent is owned by it
  win::RECT rect{};         // in the parent's client coordinates (the screen's for top-level)
  std::string title;
  bool needsPaint = false;
  bool needsErase = false;
  win::HDC ownDC = nullptr;
  std::vector<win::HDC> commonDCs;
  WindowLife life = WindowLife::creating;
  bool hasNativeWindow = false;
};

constexpr std::uint32_t kDesktopId = 1;

win::HWND ToHandle(std::uint32_t id);
std::uint32_t ToId(win::HWND window);  // 0 for values beyond 32 bits

Window* FindWindowRecord(win::HWND window);  // ours, until its WM_NCDESTROY has run
Window* FindWindowRecord(std::uint32_t id);
Window& AddWindowRecord();
void RemoveWindowRecord(std::uint32_t id);
void ResetWindowTable();

std::vector<std::uint32_t> WindowIds();  // in creation order
// The records themselves, in creation order, for loops that make and destroy
// no windows: those run for every message, and WindowIds makes a copy.
using WindowRecords = std::map<std::uint32_t, std::unique_ptr<Window>>;
const WindowRecords& AllWindows();
std::vector<std::uint32_t> ChildrenOf(std::uint32_t id);
std::vector<std::uint32_t> OwnedBy(std::uint32_t id);
bool IsDescendant(std::uint32_t id, std::uint32_t ancestor);
bool IsNativeLevel(const Window& window);  // no parent of ours: gets a native window
std::uint32_t NativeAncestor(std::uint32_t id);

bool IsShown(const Window& window);  // visible, and every parent of ours too
win::RECT ScreenRectOf(const Window& window);
win::RECT VisibleScreenRect(const Window& window);  // clipped by its parents and the screen

// Above-below order: topmost windows first, then the newer above the older.
bool IsAbove(const Window& a, const Window& b);

// The deepest shown window under a screen point, or 0.
std::uint32_t WindowAt(win::POINT screen);

win::RECT Intersect(const win::RECT& a, const win::RECT& b);
bool IsEmpty(const win::RECT& rect);

}  // namespace emu
