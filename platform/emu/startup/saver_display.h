// The display that the saver's windows show on: Wayland when $WAYLAND_DISPLAY
// is set and X11 is not asked for (--x11 or QUELLIX_DISPLAY=x11;
// QUELLIX_DISPLAY=wayland asks for Wayland), else X11.
#pragma once

#include <string>
#include <vector>

#include "platform/emu/x11/x11_display.h"

namespace startup {

struct SaverDisplay {
  emu::x11::X11Display* x11 = nullptr;  // null on Wayland
  std::string name;                     // as the user named it, for messages
};

// What the command line asks of the display: --x11 chooses the X display,
// --verbose says on X11 how the saver is shown (QUELLIX_PRESENTER chooses).
struct DisplayOptions {
  bool x11Asked = false;
  bool verbose = false;
};

// Whether the display is Wayland's, as the options and the environment choose.
bool UsesWayland(bool x11Asked);

// Opened on first need; null, and said why, when there is none.
const SaverDisplay* OpenSaverDisplay(const DisplayOptions& options);

// The options, anywhere on the command line; they are taken out.
DisplayOptions TakeDisplayOptions(std::vector<std::string>& arguments);

}  // namespace startup
