// One step of the scene: palette advance, next colour, the fills, the move.
#include <cstdint>

#include "palette/tick_time.h"
#include "scene/scene.h"
#include "settings/settings_store.h"

using namespace win;

namespace {

constexpr std::uint16_t kLastColor = kPaletteEntries - 1;

// Ping-pong over 0..234, reversing on reaching either end.
void AdvanceColor() {
  sceneState.colorIndex = static_cast<std::uint16_t>(sceneState.colorIndex + sceneState.colorStep);
  if (sceneState.colorIndex == kLastColor || sceneState.colorIndex == 0) {
    sceneState.colorStep = static_cast<std::int16_t>(-sceneState.colorStep);
  }
}

// Mirroring flips the one point array in place; each flip is its own inverse.
void FlipX() {
  for (int i = sceneState.vertexCount - 1; i >= 0; --i) {
    sceneState.points[i].x = saverSettings.Width - sceneState.points[i].x;
  }
}

void FlipY() {
  for (int i = sceneState.vertexCount - 1; i >= 0; --i) {
    sceneState.points[i].y = saverSettings.Height - sceneState.points[i].y;
  }
}

void FillPolygon() { Polygon(sceneDC, sceneState.points, sceneState.vertexCount); }

// The fills at (x, y), (Width - x, y), (Width - x, Height - y), (x, Height - y).
void FillQuadrants() {
  FlipX();
  FillPolygon();
  FlipY();
  FillPolygon();
  FlipX();
  FillPolygon();
  FlipY();
}

// With drawMode 1 the edges use the pen already selected: the context's
// default black pen or the stock black pen put back by an earlier step.
void DrawPolygons() {
  const COLORREF color = PALETTEINDEX(sceneState.colorIndex);
  if (sceneState.drawMode == 0) SelectObject(sceneDC, CreatePen(PS_SOLID, 1, color));
  SelectObject(sceneDC, CreateSolidBrush(color));
  FillPolygon();
  if (sceneState.mirrored == 1) FillQuadrants();
  DeleteObject(SelectObject(sceneDC, GetStockObject(BLACK_BRUSH)));
  if (sceneState.drawMode == 0) DeleteObject(SelectObject(sceneDC, GetStockObject(BLACK_PEN)));
}

// The limit is inclusive: a vertex may stand on the column (row) just past
// the client area.
void Bounce(LONG& position, std::int32_t& velocity, std::int32_t limit) {
  const std::int32_t next = position + velocity;
  if (next < 0 || next > limit) {
    velocity = -velocity;
  } else {
    position = next;
  }
}

void MoveVertices() {
  for (int i = sceneState.vertexCount - 1; i >= 0; --i) {
    Bounce(sceneState.points[i].x, sceneState.velocities[i].dx, saverSettings.Width);
    Bounce(sceneState.points[i].y, sceneState.velocities[i].dy, saverSettings.Height);
  }
}

}  // namespace

void StepScene() {
  TickPalette(sceneState.scenePalette, sceneState.paletteTickInterval);  // accepts a null state
  AdvanceColor();
  DrawPolygons();
  MoveVertices();
  if (TickHasPassed(GetTickCount(), sceneState.sceneEnd)) RestartScene();
}
