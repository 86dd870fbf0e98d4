// The polygon scene drawing on a surface of its own, without windows or a
// display: what the scene and presentation benchmarks measure and draw with.
#pragma once

#include <cstdint>

#include "platform/gdi/device.h"

namespace bench {

// The settings the benchmarks draw with; the others keep their defaults.
struct SceneSettings {
  const char* name;
  std::int32_t vertices, speed, type;
};
// What a new user has, and the setup dialog's dearest: 99 vertices at Speed
// 30, mirrored, the edges in the fill colour.
constexpr SceneSettings kDefaults{"defaults", 3, 4, 2}, kHeaviest{"heaviest", 99, 30, 2};

// Starts a scene on screen (made black, width x height) with the given
// settings. The clock stands still: the palette costs one comparison per
// step, as it does between its advances, and the scene never ends.
void StartScene(gdi::Surface& screen, int width, int height, const SceneSettings& settings);
void EndScene();

// What the saver shows after `steps` steps of the default scene.
gdi::Surface SaverPicture(int width, int height, int steps);

// The same, resolved, with the marks of the last `marked` steps kept: what a
// frame shows of the drawing alone.
gdi::Surface MarkedSaverPicture(int width, int height, int steps, int marked);

}  // namespace bench
