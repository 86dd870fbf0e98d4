// The display that the saver's windows show on. Of the back ends this build
// has (back_ends.h): the one whose option the command line gives (--x11), else
// the one QUELLIX_DISPLAY names (x11, wayland), else X11 for a host's window
// (-root, -window-id: X windows), else the first whose variable names a
// display ($WAYLAND_DISPLAY, then $DISPLAY), else the last. Where nothing
// answers at a display chosen by its variable alone (a stale
// $WAYLAND_DISPLAY), the next one so named is taken, as GTK does.
#pragma once

#include <string>
#include <vector>

#include "platform/emu/user/display.h"

namespace startup {

// What the command line asks of the display: a back end by its option, and
// with --verbose, to say on stderr how the saver is shown.
struct DisplayOptions {
  const emu::DisplayBackEnd* asked = nullptr;
  bool hostWindow = false;  // -root or -window-id
  emu::DisplayOpenOptions open;
};

// The options, anywhere on the command line; they are taken out.
DisplayOptions TakeDisplayOptions(std::vector<std::string>& arguments);

// The back end tried first (where nothing answers at a display named by its
// variable alone, opening it gives way to the next); null when the build has none.
const emu::DisplayBackEnd* ChosenBackEnd(const DisplayOptions& options);

// Opened on first need and made the platform's display; null, and said why,
// when there is none. The name is the display's as the user named it, for messages.
const std::string* OpenSaverDisplay(const DisplayOptions& options);

// The back end whose display was opened; null before, or when none could be.
const emu::DisplayBackEnd* OpenedBackEnd();

// The back end asked for by the options, QUELLIX_DISPLAY or a host's window;
// null when the choice is left to the variables.
const emu::DisplayBackEnd* AskedBackEnd(const DisplayOptions& options);

}  // namespace startup
