// The palette engine's record, one per saver window, and (through the headers
// below) its operations: wave tables, synthesis with the colour effects, and
// the rate-limited animation with cross-fade.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win32.h"

constexpr int kPaletteEntries = 235;

// The logical-palette block: the header's own entry plus 235 more, so there is
// room for 236 entries; the last stays zero and is never part of the palette.
constexpr std::size_t kLogPaletteBytes =
    sizeof(win::LOGPALETTE) + kPaletteEntries * sizeof(win::PALETTEENTRY);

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

#include "palette/palette_animation.h"
#include "palette/palette_synthesis.h"
#include "palette/wave_table.h"
