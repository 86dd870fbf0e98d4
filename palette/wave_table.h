// The 2048-sample waveforms that every palette colour is sampled from:
// the working table, refilled for each new palette, and the constant sine.
#pragma once

#include <cstdint>

struct PaletteState;

constexpr int kWaveSamples = 2048;

// Every sample stays within -16383..16383, so |sample| >> 6 is a colour byte.
extern std::int16_t WaveTable[kWaveSamples];
// A reference to constant data, built at compile time.
extern const std::int16_t (&SineTable)[kWaveSamples];

void FillTriangleWave();
void CopySineWave();
void FillSmoothedRandomWave();
void PerturbWave(const PaletteState* state);

// One descending three-tap averaging pass over WaveTable[1..upperIndex]:
// each sample already sees its smoothed right neighbour.
void SmoothWavePass(int upperIndex);
