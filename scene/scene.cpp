// The scene's state, the black fill, the restart and the set-up of a scene.
#include "scene/scene.h"

#include <cstdint>
#include <limits>

#include "random/random.h"
#include "scene/scene_input.h"
#include "settings/settings_store.h"

using namespace win;

SceneState sceneState;
HDC sceneDC;
std::int32_t paletteReady;

namespace {

constexpr DWORD kSceneLifetimeMs = 100000;
constexpr int kRandomMode = 4;

// The random mode picks the vertex count, the frequency range, the speed and
// the mirroring and edge choice from four draws, in that order.
void ChooseRandomMode() {
  sceneState.vertexCount = static_cast<std::int16_t>(DrawModulo(sceneState.vertexCount) + 2);
  // Change as read, giving 1..|Change|; a Change beyond 16 bits is held to the field's largest value.
  const std::int32_t range = DrawModulo(saverSettings.Change) + 1;
  sceneState.frequencyRange = static_cast<std::int16_t>(
      range > std::numeric_limits<std::int16_t>::max() ? std::numeric_limits<std::int16_t>::max() : range);
  sceneState.vertexSpeed = static_cast<std::int16_t>(DrawModulo(sceneState.vertexSpeed) + 1);
  sceneState.drawMode = static_cast<std::int16_t>(DrawRandom() % 4);
}

std::int32_t DrawVelocity() {
  return DrawRandom() % 2 == 0 ? sceneState.vertexSpeed : -sceneState.vertexSpeed;
}

// Placed from the last vertex to the first, four draws each.
void PlaceVertices() {
  for (int i = sceneState.vertexCount - 1; i >= 0; --i) {
    sceneState.points[i].x = DrawModulo(saverSettings.Width);
    sceneState.points[i].y = DrawModulo(saverSettings.Height);
    sceneState.velocities[i].dx = DrawVelocity();
    sceneState.velocities[i].dy = DrawVelocity();
  }
}

// Without a palette state (no memory for it) the scene still runs, unanimated.
void ConfigurePalette(PaletteState* palette) {
  if (palette == nullptr) return;
  palette->durationMs = static_cast<std::uint32_t>(static_cast<std::int16_t>(Tweak) * 1000);
  palette->shifted = Shifted;
}

void SynthesizeScenePalette(PaletteState* palette) {
  if (palette == nullptr) return;
  ChooseEffect(palette, static_cast<std::int16_t>(Effect));
  SetRampParameters(palette, 0.9f, 0.09f);
  SetFrequencyRange(palette, sceneState.frequencyRange);
  NewPalette(palette);
}

}  // namespace

void ClearToBlack() { PatBlt(sceneDC, 0, 0, saverSettings.Width, saverSettings.Height, BLACKNESS); }

void RestartScene() {
  ClearToBlack();
  SetUpScene();
  paletteReady = 1;
}

void SetUpScene() {
  sceneState.vertexCount = VertexCountSetting(saverSettings.Vertices);
  sceneState.frequencyRange = Cut16(Magnitude(saverSettings.Change) + 1);
  sceneState.vertexSpeed = Cut16(Magnitude(saverSettings.Speed));
  sceneState.drawMode = static_cast<std::int16_t>(Magnitude(saverSettings.Type) % 5);
  if (paletteReady == 0) sceneState.scenePalette = CreatePaletteState(sceneDC);
  ConfigurePalette(sceneState.scenePalette);
  sceneState.frequencyRange = LimitTo100(sceneState.frequencyRange, 1);
  sceneState.vertexSpeed = LimitTo100(sceneState.vertexSpeed, 0);
  if (sceneState.drawMode == kRandomMode) ChooseRandomMode();
  sceneState.colorStep = 1;
  sceneState.colorIndex = 1;
  PlaceVertices();
  SynthesizeScenePalette(sceneState.scenePalette);
  sceneState.sceneEnd = GetTickCount() + kSceneLifetimeMs;
  sceneState.mirrored = sceneState.drawMode > 1 ? 1 : 0;
  sceneState.drawMode = static_cast<std::int16_t>(sceneState.drawMode & 1);
  sceneState.paletteTickInterval = DrawRandom() % 30 + 30;
}
