/*
 * Runs the polygon scene on a bare surface through the program's global scene state. That state
 * holds one scene at a time, so a start first ends the scene before it, and the picture functions
 * end theirs before handing the surface back.
 */
#include "tools/bench_support/scene_screen.h"

#include "platform/emu/testing.h"
#include "random/random.h"
#include "scene/scene.h"
#include "settings/settings_store.h"

namespace bench {

void EndScene() {
  if (paletteReady != 0 && sceneState.scenePalette != nullptr) DestroyPaletteState(sceneState.scenePalette);
  paletteReady = 0;
  if (sceneDC != nullptr) gdi::DeleteSurfaceDC(sceneDC);
  sceneDC = nullptr;
}

void StartScene(gdi::Surface& screen, int width, int height, const SceneSettings& settings) {
  EndScene();
  emu::UseVirtualClock(1);
  gdi::ResizeSurface(screen, width, height);
  sceneDC = gdi::CreateSurfaceDC(&screen, win::POINT{0, 0}, win::RECT{0, 0, width, height});
  saverSettings = {width, height, settings.vertices, 18, settings.speed, settings.type};
  Effect = 4;
  Tweak = 3;
  Shifted = 0;
  SeedRandom(1);
  RestartScene();
}

gdi::Surface SaverPicture(int width, int height, int steps) { return MarkedSaverPicture(width, height, steps, 0); }

gdi::Surface MarkedSaverPicture(int width, int height, int steps, int marked) {
  gdi::Surface screen;
  StartScene(screen, width, height, kDefaults);
  // With 3000 steps and 10 marked, 2990 run here, before the marks are cleared.
  for (int step = 0; step < steps - marked; ++step) StepScene();
  gdi::ResolveSurface(screen);
  gdi::ClearMarks(screen);
  for (int step = 0; step < marked; ++step) StepScene();
  gdi::ResolveSurface(screen);
  // The DC was made on this local surface's address, so it must go first.
  EndScene();
  return screen;
}

}  // namespace bench
