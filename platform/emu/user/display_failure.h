// Exit code of a run that the display ended: the X server or the Wayland
// compositor went away, or refused what nothing expected it to refuse.
#pragma once

namespace emu {

constexpr int kDisplayFailureExit = 2;

}  // namespace emu
