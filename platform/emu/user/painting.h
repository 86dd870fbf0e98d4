// Showing, invalidation, background erasure and WM_PAINT as the platform
// sends them: a window shown is erased once (a popup at once, a child at its
// first paint); an invalidated one with erase is erased again at its paint.
#pragma once

#include <cstdint>

#include "platform/emu/user/message_queue.h"
#include "platform/emu/user/window_table.h"

namespace emu {

void ShowNewWindow(std::uint32_t id);

// What BeginPaint/EndPaint do for the default WM_PAINT: erase when asked,
// then the window is valid.
void PaintDefault(std::uint32_t id);

// The shown window, in creation order, whose WM_PAINT the filter accepts.
bool TakePaint(const MessageFilter& filter, win::MSG* out);

// What the windows below a vanished window (or the parent of a vanished child)
// see of its area is erased and painted again.
void InvalidateUncovered(const Window& vanished, const win::RECT& area);

}  // namespace emu
