// The scene's set-up and a few hundred steps on any values of the eight
// settings, any drawing area from 0 x 0 to 4096 x 4096 and any start of the
// tick count: no fault, every index and position within its range, no GDI
// object left behind by a step or by the teardown, and the same picture
// whether the device keeps the drawing and resolves it (at steps the input
// chooses) or draws every call at once.
//
// Input: Vertices, Change, Speed, Type (32 bits each), Effect, Tweak (16),
// PWProtected, Shifted (32), width, height (16, modulo 4097), the start tick
// (32), the seed (16), the step count (16, modulo 400, plus 1), then the
// milliseconds between steps, one byte each (repeated as needed; an odd one
// reads the picture after its step): enough for several scenes and many
// palette regenerations within one input.
//
// The surface is the drawing area up to 512 x 512; a larger area is drawn
// clipped to its top-left 512 x 512, which keeps every input fast and small
// while the scene still moves over the whole area.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "palette/palette_state.h"
#include "platform/emu/testing.h"
#include "platform/gdi/device.h"
#include "random/random.h"
#include "scene/scene.h"
#include "settings/settings_store.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr int kMaxSide = 4096;
constexpr int kMaxSurfaceSide = 512;
constexpr int kMaxSteps = 400;

void TakeSettings(FuzzBytes& bytes) {
  saverSettings.Vertices = bytes.Take<std::int32_t>();
  saverSettings.Change = bytes.Take<std::int32_t>();
  saverSettings.Speed = bytes.Take<std::int32_t>();
  saverSettings.Type = bytes.Take<std::int32_t>();
  Effect = bytes.Take<std::uint16_t>();
  Tweak = bytes.Take<std::uint16_t>();
  PWProtected = bytes.Take<std::int32_t>();
  Shifted = bytes.Take<std::int32_t>();
  saverSettings.Width = bytes.Take<std::uint16_t>() % (kMaxSide + 1);
  saverSettings.Height = bytes.Take<std::uint16_t>() % (kMaxSide + 1);
}

std::string Where(int step, int vertex) {
  return "step " + std::to_string(step) + ", vertex " + std::to_string(vertex);
}

void CheckScene(int step) {
  const SceneState& s = sceneState;
  FUZZ_CHECK(s.vertexCount >= 0 && s.vertexCount <= kMaxVertices, Where(step, -1));
  FUZZ_CHECK(s.vertexSpeed >= 0 && s.vertexSpeed <= 100, Where(step, -1));
  FUZZ_CHECK(s.frequencyRange >= 1, Where(step, -1));
  FUZZ_CHECK(s.colorIndex < kPaletteEntries, Where(step, -1));
  FUZZ_CHECK(s.colorStep == 1 || s.colorStep == -1, Where(step, -1));
  FUZZ_CHECK(s.paletteTickInterval >= 30 && s.paletteTickInterval <= 59, Where(step, -1));
  FUZZ_CHECK(s.drawMode == 0 || s.drawMode == 1, Where(step, -1));
  for (int i = 0; i < s.vertexCount; ++i) {
    FUZZ_CHECK(s.points[i].x >= 0 && s.points[i].x <= saverSettings.Width, Where(step, i));
    FUZZ_CHECK(s.points[i].y >= 0 && s.points[i].y <= saverSettings.Height, Where(step, i));
    FUZZ_CHECK(std::abs(s.velocities[i].dx) == s.vertexSpeed, Where(step, i));
    FUZZ_CHECK(std::abs(s.velocities[i].dy) == s.vertexSpeed, Where(step, i));
  }
}

struct Run {
  std::uint32_t startTick;
  std::uint16_t seed;
  int steps;
  std::string_view gaps;
};

// A picture as a hash: a few hundred of them stay small.
std::size_t Picture(gdi::Surface& surface) {
  const std::span<const std::uint8_t> pixels = gdi::Pixels(surface);
  return std::hash<std::string_view>()({reinterpret_cast<const char*>(pixels.data()), pixels.size()});
}

// The scene's run on a surface that keeps its drawing or draws at once;
// the pictures read on the way, the last one after the run.
std::vector<std::size_t> RunScene(const Run& run, bool keep) {
  emu::UseVirtualClock(run.startTick);
  SeedRandom(run.seed);
  gdi::ResetDevice();
  gdi::Surface surface;
  gdi::ResizeSurface(surface, std::min(saverSettings.Width, kMaxSurfaceSide),
                     std::min(saverSettings.Height, kMaxSurfaceSide));
  gdi::KeepDrawing(surface, keep);
  sceneDC = gdi::CreateSurfaceDC(&surface, win::POINT{0, 0}, win::RECT{0, 0, surface.width, surface.height});
  const int emptyDevice = gdi::LiveObjectCount();
  sceneState = {};
  paletteReady = 0;

  std::vector<std::size_t> pictures;
  RestartScene();
  CheckScene(0);
  const int running = gdi::LiveObjectCount();
  for (int step = 1; step <= run.steps; ++step) {
    const std::uint8_t gap = run.gaps.empty() ? 7u : std::uint8_t(run.gaps[step % run.gaps.size()]);
    emu::AdvanceTicks(gap);
    StepScene();
    CheckScene(step);
    FUZZ_CHECK(gdi::LiveObjectCount() == running, "a step left a GDI object behind");
    if (gap % 2 == 1) pictures.push_back(Picture(surface));
  }
  pictures.push_back(Picture(surface));

  DestroyPaletteState(sceneState.scenePalette);
  paletteReady = 0;
  sceneState = {};
  FUZZ_CHECK(gdi::LiveObjectCount() == emptyDevice, "the teardown left a GDI object behind");
  gdi::DeleteSurfaceDC(sceneDC);
  sceneDC = nullptr;
  return pictures;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzBytes bytes(data, size);
  TakeSettings(bytes);
  Run run;
  run.startTick = bytes.Take<std::uint32_t>();
  run.seed = bytes.Take<std::uint16_t>();
  run.steps = bytes.Take<std::uint16_t>() % kMaxSteps + 1;
  run.gaps = bytes.Rest();
  FUZZ_CHECK(RunScene(run, true) == RunScene(run, false), "the kept drawing resolved to another picture");
  return 0;
}
