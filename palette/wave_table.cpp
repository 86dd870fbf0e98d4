/*
 * Provides the waves that the palette is sampled from. SineTable is computed at compile time and
 * stays constant; WaveTable is the working copy that a fill function overwrites and PerturbWave
 * may then roughen. Samples stay within 16383 either side of zero, which the synthesis relies on
 * to fit a byte.
 */
#include "palette/wave_table.h"

#include <cstring>

#include "palette/palette_state.h"
#include "random/random.h"

std::int16_t WaveTable[kWaveSamples];

namespace {

constexpr int kPeak = 16383;

// sin(pi/2 * quarterIndex/512) for quarterIndex 0..512, by its series; the
// samples need far less precision than this gives.
constexpr double QuarterSine(int quarterIndex) {
  const double x = 1.5707963267948966 * quarterIndex / 512.0;
  double term = x;
  double sum = x;
  for (int n = 1; n < 20; ++n) {
    // Each term comes from the one before; n = 1 turns x into -x^3/6.
    term *= -x * x / ((2.0 * n) * (2.0 * n + 1.0));
    sum += term;
  }
  return sum;
}

constexpr std::int16_t SineSample(int k) {
  // The shipped table holds -3980 here although the rule gives -3980.501;
  // colours depend on every sample, so it is kept.
  if (k == 1967) return -3980;
  // Folds the full circle onto one quarter: k = 511 gives step 512 and the peak 16382, k = 1535
  // gives the same with a minus sign, and k = 2047 wraps to 0.
  int step = (k + 1) % kWaveSamples;  // the table starts one step past zero
  const bool negative = step >= 1024;
  if (negative) step -= 1024;
  if (step > 512) step = 1024 - step;
  const double value = 16382.0 * QuarterSine(step);
  const int rounded = static_cast<int>(value + 0.5);
  return static_cast<std::int16_t>(negative ? -rounded : rounded);
}

struct SineData {
  std::int16_t samples[kWaveSamples];
};

constexpr SineData MakeSineData() {
  SineData data{};
  for (int k = 0; k < kWaveSamples; ++k) data.samples[k] = SineSample(k);
  return data;
}

constexpr SineData sineData = MakeSineData();

}  // namespace

const std::int16_t (&SineTable)[kWaveSamples] = sineData.samples;

// Runs downwards in place, so each average uses an already smoothed right neighbour and an
// untouched left one; another order would change the colours. Since j + 1 is read, upperIndex must
// stay below the last index.
void SmoothWavePass(int upperIndex) {
  for (int j = upperIndex; j >= 1; --j) {
    const std::int32_t sum = std::int32_t(WaveTable[j - 1]) + WaveTable[j] + WaveTable[j + 1];
    WaveTable[j] = static_cast<std::int16_t>(sum / 3);
  }
}

void FillTriangleWave() {
  int value = 0;
  int step = 31;
  for (int i = 0; i < kWaveSamples; ++i) {
    WaveTable[i] = static_cast<std::int16_t>(value);
    value += step;
    // Sample 528 is 16368; the next would be 16399, so it is clamped to 16383 and the slope
    // reverses.
    if (value >= kPeak) {
      value = kPeak;
      step = -step;
    } else if (value <= -kPeak) {
      value = -kPeak;
      step = -step;
    }
  }
}

void CopySineWave() { std::memcpy(WaveTable, SineTable, sizeof WaveTable); }

void FillSmoothedRandomWave() {
  int level = 0;
  for (int i = 0; i < kWaveSamples; ++i) {
    if (i % 60 == 0) {
      const int sign = DrawRandom() % 2 == 0 ? 1 : -1;
      level = sign * (DrawRandom() % kPeak);
    }
    WaveTable[i] = static_cast<std::int16_t>(level);
  }
  // Sampling wraps from the last index to 0, so both ends get the same level. The smoothing leaves
  // them alone.
  WaveTable[0] = WaveTable[kWaveSamples - 1];
  for (int pass = 0; pass < 96; ++pass) SmoothWavePass(2045);
}

void PerturbWave(const PaletteState* state) {
  if (!state->perturbWave) return;
  const int spikes = DrawRandom() % 128 + 48;
  const int passes = DrawRandom() % 48 + 48;
  for (int spike = 0; spike < spikes; ++spike) {
    // Starting at 2 and ending at 2045 keeps both neighbours inside the table.
    const int position = DrawRandom() % 2044 + 2;
    const auto value = static_cast<std::int16_t>(DrawRandom() % kPeak);
    WaveTable[position + 1] = value;
    WaveTable[position] = value;
    WaveTable[position - 1] = value;
  }
  for (int pass = 0; pass < passes; ++pass) SmoothWavePass(2046);
}
