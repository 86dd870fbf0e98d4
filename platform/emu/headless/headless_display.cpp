/*
 * Stands in for a screen by keeping everything in maps and a list: presentations are counted
 * instead of drawn, and messages to foreign windows are recorded for the driver to read back.
 */
#include "platform/emu/headless/headless_display.h"

namespace emu {

void HeadlessDisplay::Present(std::uint32_t id, gdi::Surface& /*screen*/, const win::RECT& /*screenRect*/) {
  ++presentations_[id];
}

bool HeadlessDisplay::CursorPosition(win::POINT* screen) {
  *screen = cursor_;
  return true;
}

bool HeadlessDisplay::ForeignWindowRect(std::uint32_t id, win::RECT* screenRect) {
  auto found = foreignWindows_.find(id);
  // An unknown id leaves the caller's rectangle untouched.
  if (found == foreignWindows_.end()) return false;
  *screenRect = found->second.screenRect;
  return true;
}

std::uint32_t HeadlessDisplay::FindForeignWindow(const char* className, const char* title) {
  // A null class name or title matches any window. The map is ordered, so the lowest matching id
  // wins; 0 means none.
  for (const auto& [id, window] : foreignWindows_)
    if ((!className || window.className == className) && (!title || window.title == title)) return id;
  return 0;
}

bool HeadlessDisplay::PostToForeignWindow(std::uint32_t id, win::UINT message, win::WPARAM wParam,
                                          win::LPARAM lParam) {
  if (!foreignWindows_.count(id)) return false;
  // The id itself serves as the window handle in the record, beside the current tick count and
  // cursor position.
  foreignMessages_.push_back(win::MSG{reinterpret_cast<win::HWND>(win::UINT_PTR(id)), message, wParam, lParam,
                                      win::GetTickCount(), cursor_});
  return true;
}

int HeadlessDisplay::Presentations(std::uint32_t id) const {
  auto found = presentations_.find(id);
  return found == presentations_.end() ? 0 : found->second;
}

// The cast is made on a pointer, so another kind of display gives null rather than an exception.
HeadlessDisplay* Headless() { return dynamic_cast<HeadlessDisplay*>(&CurrentDisplay()); }

}  // namespace emu
