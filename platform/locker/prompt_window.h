// How the locker's prompt looks: a box inside the cover, above the saver's
// picture, centred on the monitor that has the pointer (RandR's monitors;
// the whole screen without them). A title bar says the screen is locked, a
// line says what to type, the field shows a bullet for each character (white
// while it takes keys, grey while it takes none), and the lines below say why
// not, or what went wrong. Drawn with the core X protocol and its "fixed"
// font: nothing here needs more.
#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <string>
#include <vector>

namespace locker {

constexpr int kPromptWidth = 380;
constexpr int kPromptHeight = 150;
constexpr int kPromptTitleHeight = 24;  // the title bar, dark blue (0, 0, 128)
constexpr int kPromptFieldTop = 50;     // the field, 24 pixels high, 16 in from each side
constexpr std::size_t kPromptStatusLines = 4;

struct PromptLook {
  std::size_t bullets = 0;
  bool takesKeys = true;
  std::vector<std::string> status;
  bool operator==(const PromptLook&) const = default;
};

class PromptWindow {
 public:
  // A child of the cover, shown at once.
  PromptWindow(::Display* display, ::Window cover);
  ~PromptWindow();
  PromptWindow(const PromptWindow&) = delete;
  PromptWindow& operator=(const PromptWindow&) = delete;

  ::Window window() const { return window_; }
  void Place();  // on the monitor with the pointer, again
  void Raise() { XRaiseWindow(display_, window_); }
  void Draw(const PromptLook& look);

 private:
  unsigned long Color(unsigned char red, unsigned char green, unsigned char blue);
  void Fill(unsigned long color, int x, int y, int width, int height);
  void Text(unsigned long color, int x, int y, const std::string& text);
  std::vector<std::string> Wrapped(const std::vector<std::string>& lines) const;

  ::Display* display_;
  ::Window window_;
  GC gc_;
  XFontStruct* font_;
  bool ownFont_;
  unsigned long inks_[8] = {};
};

}  // namespace locker
