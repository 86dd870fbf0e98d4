// Helpers for the palette engine's tests: a record with its own logical-palette
// block, and ways to steer and count the draws of the random generator.
#pragma once

#include <cstdint>
#include <functional>

#include "palette/palette_state.h"
#include "random/random.h"

// A record as the scene sees it, without the platform's memory behind it.
struct SynthesisRecord {
  alignas(win::LOGPALETTE) unsigned char block[kLogPaletteBytes] = {};
  PaletteState state{};
  SynthesisRecord() {
    state.logPalette = reinterpret_cast<win::LOGPALETTE*>(block);
    state.frequencyRange = 19;
    state.durationMs = 15000;
  }
  win::PALETTEENTRY* entries() { return state.logPalette->palPalEntry; }
};

// How many draws `action` makes, found by replaying the generator from `seed`.
inline int CountDraws(std::uint32_t seed, const std::function<void()>& action) {
  SeedRandom(seed);
  action();
  const std::uint32_t after = RandomState();
  SeedRandom(seed);
  for (int draws = 0; draws < 100000; ++draws) {
    if (RandomState() == after) return draws;
    DrawRandom();
  }
  return -1;
}

// A seed whose next draw is `draw`, by running the generator backwards.
inline std::uint32_t SeedForNextDraw(int draw) {
  std::uint32_t inverse = 214013u;  // Newton's iteration for the inverse mod 2^32
  for (int i = 0; i < 5; ++i) inverse *= 2u - 214013u * inverse;
  const std::uint32_t next = std::uint32_t(draw) << 16;
  return (next - 2531011u) * inverse;
}
