// When a presenter shows a frame. On a true-colour screen every palette step
// recolours every pixel, and the saver's palette steps every 30 to 59 ms,
// while its drawing grows a little every 16 ms: a frame shows each palette
// step as soon as the display's refresh allows, so that no colour step is
// lost, and between them the drawing alone only once it has waited a
// thirtieth of a second since the last frame, so that it never waits longer
// for a palette step to carry it. A frame is shown only when something
// changed.
#pragma once

#include <algorithm>
#include <cstdint>

namespace gdi {

// The longest the drawing waits for a frame: one refresh at 30 frames a second.
constexpr std::uint32_t kDrawingFrameMs = 33;

// Milliseconds until the next frame is due (0: now), for a change made since
// the last frame, sinceLast milliseconds ago, on a display that refreshes
// every refreshMs.
constexpr std::uint32_t FrameWait(bool paletteStepped, std::uint32_t sinceLast, std::uint32_t refreshMs) {
  const std::uint32_t pause = paletteStepped ? refreshMs : std::max(refreshMs, kDrawingFrameMs);
  return sinceLast >= pause ? 0 : pause - sinceLast;
}

}  // namespace gdi
