/*
 * Turns the options that a host program passes to a screen saver into a request: run with a
 * command tail, say the help or version, or report bad arguments. ReadHostConventions picks the
 * case by the first argument alone; both window options end as "/p" with a decimal id, and what it
 * does not know is passed on as it came. Nothing here keeps state or reads the environment: the
 * variable's value and the root window come in as parameters.
 */
#include "platform/emu/x11/host_conventions.h"

#include <cerrno>
#include <cstdlib>

namespace emu::x11 {
namespace {

StartRequest Bad(std::string error) { return {StartRequest::Kind::kBadArguments, {}, std::move(error)}; }

StartRequest PreviewIn(unsigned long window) {
  return {StartRequest::Kind::kRun, "/p " + std::to_string(window), {}};
}

// {"/p", "42"} becomes "/p 42"; no arguments give an empty tail.
std::string JoinArguments(const std::vector<std::string>& arguments) {
  std::string tail;
  for (const std::string& argument : arguments) tail += (tail.empty() ? "" : " ") + argument;
  return tail;
}

// Reads arguments[0] unchecked, so the caller must have matched the option there already.
StartRequest ReadWindowIdOption(const std::vector<std::string>& arguments) {
  if (arguments.size() < 2) return Bad(arguments[0] + " needs a window id");
  if (arguments.size() > 2) return Bad("unexpected argument '" + arguments[2] + "'");
  std::optional<unsigned long> id = ParseWindowId(arguments[1]);
  if (!id) return Bad("not a window id: '" + arguments[1] + "' (decimal, or hex with 0x)");
  return PreviewIn(*id);
}

StartRequest ReadRootOption(const std::vector<std::string>& arguments, const char* screenSaverWindow,
                            const std::function<unsigned long()>& rootWindow) {
  if (arguments.size() > 1) return Bad("unexpected argument '" + arguments[1] + "'");
  // An unset and an empty variable mean the same. rootWindow is called in this case only; a
  // variable that holds a malformed id is an error and does not fall back to the root.
  if (screenSaverWindow == nullptr || *screenSaverWindow == '\0') return PreviewIn(rootWindow());
  std::optional<unsigned long> id = ParseWindowId(screenSaverWindow);
  if (!id) return Bad("XSCREENSAVER_WINDOW is not a window id: '" + std::string(screenSaverWindow) + "'");
  return PreviewIn(*id);
}

}  // namespace

// "0x1A" gives 26 and "010" gives 10, not octal 8. "0x" alone is too short to count as hex and
// fails on its x as a decimal digit.
std::optional<unsigned long> ParseWindowId(const std::string& text) {
  bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  std::string digits = hex ? text.substr(2) : text;
  // strtoull itself would skip leading spaces, take a sign and stop quietly at the first odd
  // character, so the digits are checked beforehand.
  if (digits.empty() ||
      digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos) {
    return std::nullopt;
  }
  // strtoull sets errno on overflow but leaves it alone on success, so an older ERANGE would be
  // mistaken for its own.
  errno = 0;
  unsigned long long value = std::strtoull(digits.c_str(), nullptr, hex ? 16 : 10);
  // X ids fit in 32 bits and 0 stands for no window, while unsigned long may be wider.
  if (errno == ERANGE || value == 0 || value > 0xFFFFFFFFull) return std::nullopt;
  return static_cast<unsigned long>(value);
}

// Help and version ignore what follows them, while the window options reject extra arguments. With
// no arguments, first is empty, matches no option, and the result is a run with an empty tail.
StartRequest ReadHostConventions(const std::vector<std::string>& arguments, const char* screenSaverWindow,
                                 const std::function<unsigned long()>& rootWindow) {
  const std::string first = arguments.empty() ? "" : arguments[0];
  if (first == "-help" || first == "--help" || first == "-h") return {StartRequest::Kind::kHelp, {}, {}};
  if (first == "-version" || first == "--version") return {StartRequest::Kind::kVersion, {}, {}};
  if (first == "-window-id" || first == "--window-id") return ReadWindowIdOption(arguments);
  if (first == "-root" || first == "--root") return ReadRootOption(arguments, screenSaverWindow, rootWindow);
  return {StartRequest::Kind::kRun, JoinArguments(arguments), {}};
}

// Of the options listed, ReadHostConventions itself acts on -window-id, -root, --help and
// --version, so their lines have to stay in step with it.
std::string UsageText() {
  return "usage: quellix [MODE]\n"
         "A screen saver: a bouncing polygon whose whole trail keeps changing colour.\n"
         "\n"
         "  /s                  run full screen until a key, a click or a mouse movement\n"
         "  /p ID               run inside the X window ID (decimal), as a preview\n"
         "  /c                  open the settings dialog (also with no MODE)\n"
         "  /a                  change the screen-saver password\n"
         "  --use-password on|off  ask for that password before the saver ends, or not\n"
         "  -window-id ID       run inside the X window ID (decimal or 0x hex)\n"
         "  -root               run inside $XSCREENSAVER_WINDOW, else the root window,\n"
         "                      as xscreensaver and xsecurelock expect\n"
         "  --x11               use $DISPLAY even where $WAYLAND_DISPLAY is set\n"
         "  --help, --version   say this, or the version, and exit\n"
         "  --verbose           say on stderr which presenter shows the saver, and the renderer\n"
         "\n"
         "Runs on $WAYLAND_DISPLAY where it is set, else on $DISPLAY\n"
         "(QUELLIX_DISPLAY=x11 or wayland chooses). SIGTERM or SIGINT ends a run cleanly with exit code 0.\n"
         "On X11, QUELLIX_PRESENTER=gl shows the saver through OpenGL ES (exit code 2 where it\n"
         "cannot), QUELLIX_PRESENTER=cpu converts its pixels on the CPU; unset, OpenGL ES serves\n"
         "only where EGL has a hardware renderer.\n";
}

}  // namespace emu::x11
