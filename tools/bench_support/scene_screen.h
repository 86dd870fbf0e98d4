// The polygon scene drawing on a surface of its own, without windows or a
// display: what the scene and presentation benchmarks measure and draw with.
#pragma once

#include <cstdint>

#include "platform/gdi/device.h"

namespace bench {

// Starts a scene on screen (made black, width x height) with the given
// settings, the other settings at their defaults. The clock stands still: the
// palette costs one comparison per step, as it does between its advances, and
// the scene never ends.
void StartScene(gdi::Surface& screen, int width, int height, std::int32_t vertices, std::int32_t type);
void EndScene();

// What the saver shows after `steps` steps of the default scene.
gdi::Surface SaverPicture(int width, int height, int steps);

}  // namespace bench
