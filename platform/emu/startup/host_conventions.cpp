/*
 * Sorts the arguments into one StartRequest: help, version, a refusal with its reason, no display,
 * or a tail to run. The first argument decides: a host option there sends the whole list through
 * ReadHostOptions, which settles on one window, from a given id, else the variable, else the root
 * window. Each such window becomes a "/p" tail through PreviewIn. Nothing is printed here, and the
 * display is reached only through the rootWindow callback, so reporting and opening are left to
 * the caller.
 */
#include "platform/emu/startup/host_conventions.h"

#include <cerrno>
#include <cstdlib>

namespace startup {
namespace {

StartRequest Bad(std::string error) { return {StartRequest::Kind::kBadArguments, {}, std::move(error), {}}; }

// The window is written in decimal whatever base it came in: "0x1A" becomes "/p 26". The origin
// must not be empty, because Run takes a non-empty one as the sign of a host's window and opens
// the display for it.
StartRequest PreviewIn(unsigned long window, std::string origin) {
  return {StartRequest::Kind::kRun, "/p " + std::to_string(window), {}, std::move(origin)};
}

// Joins with single spaces and adds no quotes: {"/p", "42"} gives "/p 42", and no arguments give
// an empty tail.
std::string JoinArguments(const std::vector<std::string>& arguments) {
  std::string tail;
  for (const std::string& argument : arguments) tail += (tail.empty() ? "" : " ") + argument;
  return tail;
}

bool IsRootOption(const std::string& argument) { return argument == "-root" || argument == "--root"; }
bool IsWindowIdOption(const std::string& argument) {
  return argument == "-window-id" || argument == "--window-id";
}

StartRequest PreviewInWindowId(const std::string& option, const std::string& id) {
  std::optional<unsigned long> window = ParseWindowId(id);
  if (!window) return Bad("not a window id: '" + id + "' (decimal, or hex with 0x)");
  return PreviewIn(*window, "given with " + option);
}

// A Wayland compositor has no root window, nor shows a program in another's.
StartRequest PreviewInRootWindow(const std::function<std::optional<unsigned long>()>& rootWindow) {
  // Asking can open the display, so this is reached only when neither an id nor the variable has
  // given a window.
  std::optional<unsigned long> root = rootWindow();
  if (!root) return {StartRequest::Kind::kNoDisplay, {}, {}, {}};
  if (*root == 0) return Bad("-root: this display has no root window; hosts give X windows, on $DISPLAY");
  return PreviewIn(*root, "the root window");
}

StartRequest PreviewInScreenSaverWindow(const char* screenSaverWindow,
                                        const std::function<std::optional<unsigned long>()>& rootWindow) {
  // An empty variable counts as unset, but one that holds a malformed id is refused below, not
  // passed over for the root window.
  if (screenSaverWindow == nullptr || *screenSaverWindow == '\0') return PreviewInRootWindow(rootWindow);
  std::optional<unsigned long> id = ParseWindowId(screenSaverWindow);
  if (!id) return Bad("XSCREENSAVER_WINDOW is not a window id: '" + std::string(screenSaverWindow) + "'");
  return PreviewIn(*id, "from $XSCREENSAVER_WINDOW");
}

// Hosts pass "-root" and "-window-id ID" together, in either order.
StartRequest ReadHostOptions(const std::vector<std::string>& arguments, const char* screenSaverWindow,
                             const std::function<std::optional<unsigned long>()>& rootWindow) {
  std::optional<std::pair<std::string, std::string>> windowId;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (IsRootOption(argument)) continue;
    if (!IsWindowIdOption(argument)) return Bad("unexpected argument '" + argument + "'");
    if (windowId) return Bad(argument + " is given twice");
    if (i + 1 == arguments.size()) return Bad(argument + " needs a window id");
    // The increment consumes the id, so it is not read as an option itself: in "-window-id -root"
    // the id is "-root", which ParseWindowId then refuses.
    windowId.emplace(argument, arguments[++i]);
  }
  // Decided only after the whole list is read, so a stray argument after a good id is still
  // refused.
  if (windowId) return PreviewInWindowId(windowId->first, windowId->second);
  return PreviewInScreenSaverWindow(screenSaverWindow, rootWindow);
}

}  // namespace

std::optional<unsigned long> ParseWindowId(const std::string& text) {
  // A bare "0x" is too short to count as hex and then fails the decimal check on its "x".
  bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  std::string digits = hex ? text.substr(2) : text;
  // strtoull would accept leading spaces, a sign or a further 0x prefix. Checking the digits first
  // refuses " 5", "-1" and "0x0x5".
  if (digits.empty() ||
      digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos) {
    return std::nullopt;
  }
  // strtoull sets errno on overflow but does not clear it on success, so an ERANGE left from
  // earlier would refuse a good id.
  errno = 0;
  unsigned long long value = std::strtoull(digits.c_str(), nullptr, hex ? 16 : 10);
  // 4294967295 is the largest id accepted; 0 and 4294967296 give nullopt. A parsed id is therefore
  // nonzero, which RunEntry relies on when it tests lockerCover against 0.
  if (errno == ERANGE || value == 0 || value > 0xFFFFFFFFull) return std::nullopt;
  return static_cast<unsigned long>(value);
}

// Looks at the first argument alone, so {"/s", "-root"} is not a host's command line.
// TakeDisplayOptions uses the same answer to prefer X11.
bool GivesAHostWindow(const std::vector<std::string>& arguments) {
  return !arguments.empty() && (IsRootOption(arguments[0]) || IsWindowIdOption(arguments[0]));
}

StartRequest ReadHostConventions(const std::vector<std::string>& arguments, const char* screenSaverWindow,
                                 const std::function<std::optional<unsigned long>()>& rootWindow) {
  const std::string first = arguments.empty() ? "" : arguments[0];
  if (first == "-help" || first == "--help" || first == "-h") return {StartRequest::Kind::kHelp, {}, {}, {}};
  if (first == "-version" || first == "--version") return {StartRequest::Kind::kVersion, {}, {}, {}};
  if (GivesAHostWindow(arguments)) return ReadHostOptions(arguments, screenSaverWindow, rootWindow);
  return {StartRequest::Kind::kRun, JoinArguments(arguments), {}, {}};
}

// The 255 in the exit codes is the -1 that Run returns: an exit status keeps only the low eight
// bits.
std::string UsageText() {
  return "usage: quellix [MODE]\n"
         "A screen saver: a bouncing polygon whose whole trail keeps changing colour.\n"
         "\n"
         "  /s                  run full screen until a key, a click or a mouse movement\n"
         "  /p ID, /l ID        run inside the X window ID (decimal), as a preview\n"
         "  /c                  open the settings dialog (also with no MODE)\n"
         "  /a                  change the screen-saver password\n"
         "  --use-password on|off  ask for that password before the saver ends, or not\n"
         "  -window-id ID       run inside the X window ID (decimal or 0x hex)\n"
         "  -root               run inside $XSCREENSAVER_WINDOW, else the root window,\n"
         "                      as xscreensaver and xsecurelock expect; with -window-id\n"
         "                      too (either order), the given ID wins\n"
         "  --window-id, --root the same with two dashes\n"
         "  --x11               use $DISPLAY even where $WAYLAND_DISPLAY is set\n"
         "  --help, --version   say this, or the version, and exit\n"
         "  --verbose           say on stderr which presenter shows the saver, and the renderer\n"
         "\n"
         "Mode letters may follow '/' or '-', in either case. Runs on $WAYLAND_DISPLAY\n"
         "where it is set, else on $DISPLAY (QUELLIX_DISPLAY=x11 or wayland chooses);\n"
         "on $DISPLAY where nothing answers at $WAYLAND_DISPLAY, and for -root and\n"
         "-window-id, whose windows are X windows.\n"
         "SIGTERM, SIGINT or SIGHUP ends a run cleanly, then the program ends by that\n"
         "signal; SIGUSR1 makes a running saver start a new scene.\n"
         "Exit codes: 0 done, cancelled, or another saver runs; 1 settings closed with\n"
         "OK; 2 the display failed; 3 a fatal fault; 4 --use-password could not\n"
         "change the switch; 255 a refused command line or setting, an unusable window\n"
         "or no display.\n"
         "On X11, QUELLIX_PRESENTER=gl shows the saver through OpenGL ES (exit code 2 where it\n"
         "cannot), QUELLIX_PRESENTER=cpu converts its pixels on the CPU; unset, OpenGL ES serves\n"
         "only where EGL has a hardware renderer.\n";
}

}  // namespace startup
