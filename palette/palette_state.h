// The palette engine's record and its operations: wave tables, synthesis with
// the colour effects, and the rate-limited animation with cross-fade.
#pragma once

#include <cstdint>

#include "platform/win32.h"

constexpr int kPaletteEntries = 235;
constexpr int kWaveSamples = 2048;

struct PaletteState {
  win::HGLOBAL stateMemory;
  win::LOGPALETTE* logPalette;
  win::PALETTEENTRY fadeFrom[256];
  win::PALETTEENTRY fadeTo[256];
  win::HGLOBAL logPaletteMemory;
  std::int32_t redCounter, blueCounter, greenCounter;
  std::int32_t redFrequency, greenFrequency, blueFrequency;
  std::int32_t redPhase, greenPhase, bluePhase;
  std::uint32_t fadePosition;
  std::int32_t fadeStep;
  std::uint32_t durationMs;
  std::uint32_t changeTime;
  std::uint32_t nextTickTime;
  float rampBase;
  float rampSpread;
  std::int16_t frequencyRange;
  std::int16_t stripeFrequency;
  std::int32_t shifted;
  std::int32_t striped;
  std::int32_t darkeningRamp;
  std::int32_t perturbWave;
  std::int32_t animate;
  std::int32_t rotateOnly;
  std::int32_t fading;
  win::HDC dc;
};

// Wave tables.
extern std::int16_t WaveTable[kWaveSamples];
extern const std::int16_t SineTable[kWaveSamples];
void FillTriangleWave();
void CopySineWave();
void FillSmoothedRandomWave();
void PerturbWave(const PaletteState* state);

// Synthesis and effects.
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

// Animation.
extern win::HPALETTE animatedPalette;
extern win::HPALETTE previousPalette;
PaletteState* CreatePaletteState(win::HDC dc);  // null when the platform refuses memory
void TickPalette(PaletteState* state, std::uint32_t intervalMs);
void AdvancePalette(PaletteState* state);
int DestroyPaletteState(PaletteState* state);
