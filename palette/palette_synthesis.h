// Making the colours: a 235-entry palette sampled from WaveTable, one step
// and phase per channel, with the colour effects on top.
#pragma once

#include <cstdint>

struct PaletteState;

// Effect types; any other value means "Random".
constexpr std::int32_t kEffectBugify = 0;
constexpr std::int32_t kEffectStriped = 1;
constexpr std::int32_t kEffectSmooth = 2;
constexpr std::int32_t kEffectCourse = 3;
constexpr std::int32_t kEffectRandom = 4;
constexpr std::int32_t kKeepEffect = -1;

extern std::int32_t currentEffect;

void ChooseEffect(PaletteState* state, std::int32_t effect);
void SetFrequencyRange(PaletteState* state, std::int16_t range);
void SetRampParameters(PaletteState* state, float base, float spread);
void NewPalette(PaletteState* state);
void SynthesizeEntry(PaletteState* state, int index);
void SynthesizeRed(PaletteState* state, int index);
void SynthesizeGreen(PaletteState* state, int index);
void SynthesizeBlue(PaletteState* state, int index);
void ApplyDarkeningRamp(PaletteState* state);
