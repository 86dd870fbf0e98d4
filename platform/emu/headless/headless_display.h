// The display back end in memory: a screen of a chosen size that nobody sees.
// Tests and the renderer drive it: they move its cursor, add foreign windows
// and read what was presented.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "platform/emu/user/display.h"

namespace emu {

// What the display knows of another process's window; the id is the key in foreignWindows_.
struct ForeignWindow {
  win::RECT screenRect{};
  std::string className;
  std::string title;
};

// Has two sides: the Display overrides that the platform calls, and the setters and getters with
// which tests arrange the surroundings and read results. Both work on the same fields, so a change
// made by a test shows at the platform's next call.
class HeadlessDisplay : public Display {
 public:
  explicit HeadlessDisplay(ScreenSize size) : size_(size) {}

  ScreenSize Size() const override { return size_; }
  void CreateNativeWindow(const NativeWindowRequest& request) override {
    // A second request with the same id replaces the first.
    nativeWindows_[request.id] = request;
  }
  // presentations_ is left as it is, so the counts are not lost with the window.
  void DestroyNativeWindow(std::uint32_t id) override { nativeWindows_.erase(id); }
  void MoveNativeWindow(std::uint32_t id, const win::RECT& screenRect) override {
    // Expects an id that was created: the map would add an empty request for another.
    nativeWindows_[id].screenRect = screenRect;
  }
  void Present(std::uint32_t id, gdi::Surface& screen, const win::RECT& screenRect) override;
  void ShowCursor(bool visible) override { cursorVisible_ = visible; }
  bool CursorPosition(win::POINT* screen) override;
  win::RECT ActiveMonitor() override { return activeMonitor_ ? *activeMonitor_ : Display::ActiveMonitor(); }
  bool ForeignWindowRect(std::uint32_t id, win::RECT* screenRect) override;
  std::uint32_t FindForeignWindow(const char* className, const char* title) override;
  // Activation changes nothing here; it succeeds when the id was added and not yet removed.
  bool ActivateForeignWindow(std::uint32_t id) override { return foreignWindows_.count(id) != 0; }
  bool PostToForeignWindow(std::uint32_t id, win::UINT message, win::WPARAM wParam,
                           win::LPARAM lParam) override;

  // Changes just the size that Size() reports. The screen surface is the caller's task, as in
  // SetScreenSize and ResizeScreen.
  void SetSize(ScreenSize size) { size_ = size; }
  void SetCursorPosition(win::POINT screen) { cursor_ = screen; }
  void SetActiveMonitor(std::optional<win::RECT> monitor) { activeMonitor_ = monitor; }  // none: the screen
  bool CursorVisible() const { return cursorVisible_; }
  void AddForeignWindow(std::uint32_t id, ForeignWindow window) { foreignWindows_[id] = std::move(window); }
  void RemoveForeignWindow(std::uint32_t id) { foreignWindows_.erase(id); }
  // Keeps the class name and title. As above, an id not yet added would get an entry with both
  // empty.
  void MoveForeignWindow(std::uint32_t id, win::RECT screenRect) {
    foreignWindows_[id].screenRect = screenRect;
  }
  // This refers to the live list, which may change with later posts; a test that needs a snapshot
  // has to copy it.
  const std::vector<win::MSG>& ForeignMessages() const { return foreignMessages_; }
  const std::map<std::uint32_t, NativeWindowRequest>& NativeWindows() const { return nativeWindows_; }
  int Presentations(std::uint32_t id) const;

 private:
  ScreenSize size_;
  win::POINT cursor_{0, 0};
  std::optional<win::RECT> activeMonitor_;
  bool cursorVisible_ = true;
  std::map<std::uint32_t, NativeWindowRequest> nativeWindows_;
  std::map<std::uint32_t, int> presentations_;
  std::map<std::uint32_t, ForeignWindow> foreignWindows_;
  std::vector<win::MSG> foreignMessages_;
};

// The display in use when it is the headless one, else null.
HeadlessDisplay* Headless();

}  // namespace emu
