/*
 * Reads the mode letter out of the command-line tail and words the reasons for which a mode is
 * refused. ModeAt finds the letter for every public function here, and the preview branches then
 * read the window id behind it. TailProblem judges the text alone, whereas WhyNoSaverWindow asks
 * about the window and the pointer as they are when it is called.
 */
#include "platform/emu/startup/command_tail.h"

#include <cstdio>
#include <cstring>

#include "host/entry.h"
#include "scene/scene_driver.h"

namespace startup {
namespace {

// Where the entry finds the mode letter: after any spaces, '-' and '/'.
std::size_t ModeAt(const std::string& tail) { return tail.find_first_not_of(" -/"); }

bool IsPreview(char letter) { return std::strchr("pPlL", letter) != nullptr; }

std::string ModeName(const std::string& tail, std::size_t at) { return std::string("/") + tail[at]; }

// The argument that holds position at.
std::string WordAt(const std::string& tail, std::size_t at) {
  std::size_t begin = tail.rfind(' ', at);
  begin = begin == std::string::npos ? 0 : begin + 1;
  // Without a space after at, npos minus begin is still longer than the rest, and substr stops at
  // the tail's end: " /xyz" gives "/xyz".
  return tail.substr(begin, tail.find(' ', at) - begin);
}

std::string WindowName(unsigned long id) {
  // Room for the longest 64-bit id: 9 characters, 16 hex digits, 2 more, 20 decimal digits and the
  // terminator make 48.
  char name[48];
  // The bracket stays open for WhyNoSaverWindow to close after the origin, as in "window 0x1f (31,
  // given with /p)".
  std::snprintf(name, sizeof name, "window 0x%lx (%lu", id, id);
  return name;
}

unsigned long PreviewWindowId(const std::string& tail, std::size_t at) {
  const char* position = tail.c_str() + at + 1;
  while (*position == ' ') ++position;
  return static_cast<unsigned long>(reinterpret_cast<win::UINT_PTR>(ParseWindowHandle(position)));
}

}  // namespace

bool ShowsASaverWindow(const std::string& tail) {
  std::size_t at = ModeAt(tail);
  return at != std::string::npos && std::strchr("sSpPlL", tail[at]) != nullptr;
}

bool ShowsTheFullScreenSaver(const std::string& tail) {
  std::size_t at = ModeAt(tail);
  return at != std::string::npos && (tail[at] == 's' || tail[at] == 'S');
}

std::optional<std::string> TailProblem(const std::string& tail) {
  std::size_t at = ModeAt(tail);
  // A tail of nothing but spaces, '-' and '/' names no mode and is taken.
  if (at == std::string::npos) return std::nullopt;
  std::string word = WordAt(tail, at);
  if (std::strchr("sSpPlLcCaA", tail[at]) == nullptr) return "unknown mode or option '" + word + "'";
  if (!IsPreview(tail[at]) || PreviewWindowId(tail, at) != 0) return std::nullopt;
  std::size_t next = tail.find_first_not_of(' ', at + 1);
  std::string given = next == std::string::npos ? "" : tail.substr(next, tail.find(' ', next) - next);
  return ModeName(tail, at) + " needs the decimal id of a window" +
         (given.empty() ? "" : ", not '" + given + "'");
}

std::string WhyNoSaverWindow(const std::string& tail, const std::string& origin, const std::string& display) {
  std::size_t at = ModeAt(tail);
  if (at != std::string::npos && IsPreview(tail[at])) {
    unsigned long id = PreviewWindowId(tail, at);
    auto handle = reinterpret_cast<win::HWND>(static_cast<win::UINT_PTR>(id));
    std::string from = origin.empty() ? "given with " + ModeName(tail, at) : origin;
    if (!win::IsWindow(handle))
      return WindowName(id) + ", " + from + ") does not exist on display " + display;
  }
  if (IsCursorInCorner())
    return "the saver does not start while the pointer is in the screen's bottom-right corner";
  return "no saver window could be made";
}

}  // namespace startup
