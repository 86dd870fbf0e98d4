#include "tools/quellix-render/state_json.h"

#include <algorithm>

#include "palette/palette_state.h"
#include "random/random.h"
#include "scene/scene.h"
#include "settings/settings_store.h"
#include "tools/quellix-render/json_fields.h"

namespace {

// The scene takes Effect and Tweak as signed 16-bit values.
std::string SettingsJson() {
  // The casts keep the low 16 bits as a signed number: a stored 0xFFFF is written as -1.
  return JsonFields()
      .Number("Vertices", saverSettings.Vertices)
      .Number("Change", saverSettings.Change)
      .Number("Speed", saverSettings.Speed)
      .Number("Type", saverSettings.Type)
      .Number("Effect", std::int16_t(Effect))
      .Number("Tweak", std::int16_t(Tweak))
      .Number("PWProtected", PWProtected)
      .Number("Shifted", Shifted)
      .Inline();
}

// vertexCount is written unclamped, while the two lists follow the clamped count, so a reader
// should take the lists' own length.
std::string SceneJson(const SceneState& scene) {
  // Keeps the loop inside the arrays: a negative count gives empty lists, and one above
  // kMaxVertices stops at kMaxVertices.
  int count = std::clamp<int>(scene.vertexCount, 0, kMaxVertices);
  std::vector<std::string> points, velocities;
  for (int i = 0; i < count; ++i) {
    points.push_back(JsonTuple({scene.points[i].x, scene.points[i].y}));
    velocities.push_back(JsonTuple({scene.velocities[i].dx, scene.velocities[i].dy}));
  }
  return JsonFields()
      .Number("vertexCount", scene.vertexCount)
      .Number("frequencyRange", scene.frequencyRange)
      .Number("vertexSpeed", scene.vertexSpeed)
      .Number("drawMode", scene.drawMode)
      .Number("mirrored", scene.mirrored)
      .Number("colorIndex", scene.colorIndex)
      .Number("colorStep", scene.colorStep)
      .Number("sceneEnd", scene.sceneEnd)
      .Number("paletteTickInterval", scene.paletteTickInterval)
      .Value("points", JsonList(points))
      .Value("velocities", JsonList(velocities))
      .Block("  ");
}

// currentEffect is a global, not a field of the palette passed in.
std::string PaletteJson(const PaletteState& palette) {
  return JsonFields()
      .Number("redCounter", palette.redCounter)
      .Number("greenCounter", palette.greenCounter)
      .Number("blueCounter", palette.blueCounter)
      .Number("redFrequency", palette.redFrequency)
      .Number("greenFrequency", palette.greenFrequency)
      .Number("blueFrequency", palette.blueFrequency)
      .Number("redPhase", palette.redPhase)
      .Number("greenPhase", palette.greenPhase)
      .Number("bluePhase", palette.bluePhase)
      .Number("fadePosition", palette.fadePosition)
      .Number("fadeStep", palette.fadeStep)
      .Number("durationMs", palette.durationMs)
      .Number("changeTime", palette.changeTime)
      .Number("nextTickTime", palette.nextTickTime)
      .Number("frequencyRange", palette.frequencyRange)
      .Number("stripeFrequency", palette.stripeFrequency)
      .Number("shifted", palette.shifted)
      .Number("striped", palette.striped)
      .Number("darkeningRamp", palette.darkeningRamp)
      .Number("perturbWave", palette.perturbWave)
      .Number("animate", palette.animate)
      .Number("rotateOnly", palette.rotateOnly)
      .Number("fading", palette.fading)
      .Number("currentEffect", currentEffect)
      .Block("  ");
}

// The palette must already have its logPalette with kPaletteEntries entries behind it, as neither
// is checked here. Each entry becomes red, green, blue, flags, in index order.
std::vector<std::string> Entries(const PaletteState& palette) {
  std::vector<std::string> entries;
  const win::PALETTEENTRY* block = palette.logPalette->palPalEntry;
  for (int i = 0; i < kPaletteEntries; ++i) {
    const win::PALETTEENTRY& e = block[i];
    entries.push_back(JsonTuple({e.peRed, e.peGreen, e.peBlue, e.peFlags}));
  }
  return entries;
}

}  // namespace

// A scene whose palette engine found no memory has no palette to show.
std::string SaverStateJson() {
  // Without a palette, "palette" is null and "entries" is an empty list, so both keys are present
  // either way.
  const PaletteState* palette = sceneState.scenePalette;
  return JsonFields()
             .Number("tick", win::GetTickCount())
             .Number("randomState", RandomState())
             .Value("settings", SettingsJson())
             .Value("scene", SceneJson(sceneState))
             .Value("palette", palette ? PaletteJson(*palette) : "null")
             .Value("entries", palette ? JsonListBlock(Entries(*palette), "  ") : "[]")
             .Block("") +
         "\n";
}
