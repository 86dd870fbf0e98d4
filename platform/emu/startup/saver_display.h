// The display that the saver's windows show on. Of the back ends this build
// has (back_ends.h): the one whose option the command line gives (--x11), else
// the one QUELLIX_DISPLAY names (x11, wayland), else the first whose variable
// names a display ($WAYLAND_DISPLAY, then $DISPLAY), else the last.
#pragma once

#include <string>
#include <vector>

#include "platform/emu/user/display.h"

namespace startup {

// What the command line asks of the display: a back end by its option, and
// with --verbose, to say on stderr how the saver is shown.
struct DisplayOptions {
  const emu::DisplayBackEnd* asked = nullptr;
  emu::DisplayOpenOptions open;
};

// The options, anywhere on the command line; they are taken out.
DisplayOptions TakeDisplayOptions(std::vector<std::string>& arguments);

// The back end that would be opened; null when the build has none.
const emu::DisplayBackEnd* ChosenBackEnd(const DisplayOptions& options);

// Opened on first need and made the platform's display; null, and said why,
// when there is none. The name is the display's as the user named it, for messages.
const std::string* OpenSaverDisplay(const DisplayOptions& options);

}  // namespace startup
