// The command-line conventions of X screen-saver hosts and lockers, turned
// into the saver's own command-line tail: "-window-id ID" and "-root" (with
// $XSCREENSAVER_WINDOW), in any order and with one dash or two, run the
// preview inside that window, the id winning over the variable; "--help" and
// "--version" answer at once. Anything else is the saver's own tail.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace startup {

struct StartRequest {
  enum class Kind { kRun, kHelp, kVersion, kBadArguments, kNoDisplay };
  Kind kind = Kind::kRun;
  std::string tail;    // kRun: the command-line tail for the saver's entry
  std::string error;   // kBadArguments: what is wrong
  std::string origin;  // kRun from a host's option: where the window came from, for messages
};

// arguments: the program's arguments after its name. screenSaverWindow: the
// value of $XSCREENSAVER_WINDOW, null when unset. rootWindow: asked only for
// "-root" without an id or that variable; 0 where the display has none,
// nullopt (kNoDisplay) where no display could be opened, which said why.
StartRequest ReadHostConventions(const std::vector<std::string>& arguments, const char* screenSaverWindow,
                                 const std::function<std::optional<unsigned long>()>& rootWindow);

// The arguments are a host's (-root, -window-id): they give an X window.
bool GivesAHostWindow(const std::vector<std::string>& arguments);

// A window id in decimal or 0x hex that fits the platform's 32-bit handles.
std::optional<unsigned long> ParseWindowId(const std::string& text);

std::string UsageText();

}  // namespace startup
