// The platform's virtual-key codes of keysyms, for the back ends whose keys
// come as X keysyms (X11, and Wayland through xkbcommon, whose keysyms have
// the same values).
#pragma once

#include <cstdint>

#include "platform/win32.h"

namespace emu {

// The code of an unshifted keysym; kUnknownKey when it has none.
constexpr win::UINT kUnknownKey = 0xFF;
win::UINT VirtualKeyFromKeysym(std::uint32_t keysym);

}  // namespace emu
