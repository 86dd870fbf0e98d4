/*
 * Picks a display back end, opens its display once and remembers the outcome for the rest of the
 * process. TakeDisplayOptions turns the command line into options, ChosenBackEnd ranks the
 * candidates, and Open tries the chosen one and at most one replacement from Instead.
 * OpenSaverDisplay wraps Open so that its several callers share one attempt, while OpenedBackEnd
 * tells which back end succeeded. Back ends are passed around as pointers into the
 * DisplayBackEnds() list, so that list must stay in place.
 */
#include "platform/emu/startup/saver_display.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/emu/startup/back_ends.h"
#include "platform/emu/startup/host_conventions.h"

namespace startup {
namespace {

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

// A null kind matches nothing, so the result of getenv can be passed in directly.
const emu::DisplayBackEnd* Named(const char* kind) {
  for (const emu::DisplayBackEnd& backEnd : DisplayBackEnds()) {
    if (kind != nullptr && std::strcmp(backEnd.kind, kind) == 0) return &backEnd;
  }
  return nullptr;
}

// The first back end after `after` (null: from the first) whose variable names a display.
const emu::DisplayBackEnd* NextNamingADisplay(const emu::DisplayBackEnd* after) {
  bool past = after == nullptr;
  for (const emu::DisplayBackEnd& backEnd : DisplayBackEnds()) {
    if (past && IsSet(std::getenv(backEnd.variable))) return &backEnd;
    // Updated after the test above, so `after` itself is skipped: given the first entry, the
    // search begins at the second. The match is by address, so `after` must point into this same
    // list.
    past = past || &backEnd == after;
  }
  return nullptr;
}

// Matches the whole argument and removes the first copy only.
bool TakeOption(std::vector<std::string>& arguments, const char* name) {
  auto option = std::find(arguments.begin(), arguments.end(), name);
  if (option == arguments.end()) return false;
  arguments.erase(option);
  return true;
}

std::string VariableValue(const emu::DisplayBackEnd& backEnd) {
  const char* value = std::getenv(backEnd.variable);
  return value ? value : "";
}

// Appended piece by piece: a literal + a temporary string makes GCC 12 warn falsely at -O3.
std::string Described(const emu::DisplayBackEnd& backEnd) {
  std::string text = "$";
  text += backEnd.variable;
  text += " ('";
  text += VariableValue(backEnd);
  text += "')";
  return text;
}

// A setting that the back end refuses is said as such, not as a missing display.
bool SettingsHold(const emu::DisplayBackEnd& backEnd) {
  std::string problem;
  if (!backEnd.checkSettings || backEnd.checkSettings(&problem)) return true;
  std::fprintf(stderr, "quellix: %s; see quellix --help\n", problem.c_str());
  return false;
}

// A display chosen by its variable alone where nothing answers: the next one named.
const emu::DisplayBackEnd* Instead(const emu::DisplayBackEnd& failed, const DisplayOptions& options) {
  // No replacement when the back end was asked for, when it has no probe, or when the probe finds
  // something answering: in that last case the failure has another cause, which the caller
  // reports.
  if (AskedBackEnd(options) || !failed.answers || failed.answers()) return nullptr;
  const emu::DisplayBackEnd* next = NextNamingADisplay(&failed);
  if (next)
    std::fprintf(stderr, "quellix: nothing answers at %s: the saver shows on %s\n", Described(failed).c_str(),
                 Described(*next).c_str());
  return next;
}

void SayNoDisplay(const emu::DisplayBackEnd* backEnd, const DisplayOptions& options,
                  const std::string& error) {
  if (backEnd && !IsSet(std::getenv(backEnd->variable))) {
    bool forHost = options.hostWindow && std::strcmp(backEnd->kind, "x11") == 0;
    std::fprintf(stderr, "quellix: no display available%s\n",
                 forHost ? ": -root and -window-id give X windows, and $DISPLAY is not set" : "");
  } else {
    std::fprintf(stderr, "quellix: no display available: %s\n", error.c_str());
  }
}

// Set only after a display has been opened and installed, so it stays null through failed
// attempts.
const emu::DisplayBackEnd* opened = nullptr;

bool Open(const DisplayOptions& options, std::string& name) {
  const emu::DisplayBackEnd* backEnd = ChosenBackEnd(options);
  if (backEnd && !SettingsHold(*backEnd)) return false;
  // This text survives only when there is no back end at all; otherwise open is given the string
  // to fill.
  std::string error = "this build has no display back end";
  std::unique_ptr<emu::Display> display = backEnd ? backEnd->open(options.open, &error) : nullptr;
  if (!display && backEnd) {
    if (const emu::DisplayBackEnd* next = Instead(*backEnd, options)) {
      // The replacement has its own settings to check, as the first check covered only the back
      // end that failed.
      if (!SettingsHold(*next)) return false;
      backEnd = next;
      display = backEnd->open(options.open, &error);
    }
  }
  // Read after any replacement, so the name belongs to the display tried last.
  name = backEnd ? VariableValue(*backEnd) : "";
  if (!display) {
    SayNoDisplay(backEnd, options, error);
    return false;
  }
  emu::UseDisplay(std::move(display));
  opened = backEnd;
  return true;
}

}  // namespace

const emu::DisplayBackEnd* ChosenBackEnd(const DisplayOptions& options) {
  if (const emu::DisplayBackEnd* asked = AskedBackEnd(options)) return asked;
  if (const emu::DisplayBackEnd* named = NextNamingADisplay(nullptr)) return named;
  const std::vector<emu::DisplayBackEnd>& backEnds = DisplayBackEnds();
  // With no variable set, a back end is still returned, so that opening it fails with a message
  // about the missing display.
  return backEnds.empty() ? nullptr : &backEnds.back();
}

const emu::DisplayBackEnd* AskedBackEnd(const DisplayOptions& options) {
  if (options.asked) return options.asked;
  // A QUELLIX_DISPLAY value that matches no back end falls through here as if it were unset.
  if (const emu::DisplayBackEnd* named = Named(std::getenv("QUELLIX_DISPLAY"))) return named;
  return options.hostWindow ? Named("x11") : nullptr;
}

DisplayOptions TakeDisplayOptions(std::vector<std::string>& arguments) {
  DisplayOptions options;
  for (const emu::DisplayBackEnd& backEnd : DisplayBackEnds()) {
    // If the options of several back ends are given, all are taken out and the one latest in the
    // list wins.
    if (backEnd.option && TakeOption(arguments, backEnd.option)) options.asked = &backEnd;
  }
  options.open.verbose = TakeOption(arguments, "--verbose");
  // Must follow the removals above, since only the first argument is examined: "--verbose -root"
  // counts as a host's only once --verbose is gone.
  options.hostWindow = GivesAHostWindow(arguments);
  return options;
}

const emu::DisplayBackEnd* OpenedBackEnd() { return opened; }

const std::string* OpenSaverDisplay(const DisplayOptions& options) {
  static bool tried = false, opened = false;
  static std::string name;
  // Failure is remembered as well as success, so later calls neither retry nor repeat the message.
  // The options of the first call decide; those of later calls are ignored.
  if (!tried) opened = Open(options, name);
  tried = true;
  return opened ? &name : nullptr;
}

}  // namespace startup
