// The polygon scene: one polygon whose vertices bounce around the drawing
// area, filled every step with the next index of the animated palette on top
// of everything drawn before, and replaced by a new one every 100 seconds.
#pragma once

#include <cstdint>

#include "palette/palette_state.h"
#include "platform/win32.h"

// The most vertices a scene can have: 99 from the Vertices setting, 100 in
// the random mode.
constexpr int kMaxVertices = 100;

struct Velocity {
  std::int32_t dx;
  std::int32_t dy;
};

struct SceneState {
  std::int16_t vertexCount;     // 0..100
  std::int16_t frequencyRange;  // handed to SetFrequencyRange; at least 1
  std::int16_t vertexSpeed;     // 0..100
  std::int16_t drawMode;        // after the set-up: 0 = edges in the fill colour, 1 = black edges
  std::int16_t mirrored;        // 1 = four quadrant copies per step
  std::uint16_t colorIndex;     // 0..234
  std::int16_t colorStep;       // +1 or -1
  win::POINT points[kMaxVertices];
  Velocity velocities[kMaxVertices];
  std::uint32_t sceneEnd;            // tick count after which the scene is replaced
  std::int32_t paletteTickInterval;  // 30..59 ms between palette advances
  PaletteState* scenePalette;        // null when the palette engine had no memory
};

extern SceneState sceneState;
extern win::HDC sceneDC;           // written by the scene driver at every start
extern std::int32_t paletteReady;  // 1 while the palette state exists

void ClearToBlack();
void RestartScene();
void SetUpScene();
void StepScene();
