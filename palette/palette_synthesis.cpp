/*
 * Computes palette colours by stepping through WaveTable with a separate frequency, phase and
 * counter per channel. ChooseEffect sets the flags that NewPalette reads, so it is called first.
 * NewPalette fills the wave, draws the parameters and makes all entries; later calls to the
 * Synthesize functions continue from the counters, which lets a rotating palette extend the same
 * wave. currentEffect and WaveTable are shared by all states.
 */
#include "palette/palette_synthesis.h"

#include <cstdint>

#include "palette/palette_state.h"
#include "palette/wave_table.h"
#include "random/random.h"

using namespace win;

std::int32_t currentEffect = kEffectRandom;

namespace {

// The colours depend on these exact single-precision values.
constexpr float kStripeScale = 1.0f / 32766.0f;
constexpr float kRampScale = 1.0f / 32767.0f;
constexpr float kRampFloor = 0.00001f;
// The build stops if either literal rounds to a different float.
static_assert(kStripeScale == 0x1p-15f + 0x1p-29f);
static_assert(kRampScale == 0x1p-15f + 0x1p-30f);

std::uint8_t ScaleByte(std::uint8_t byte, float factor) {
  // The fraction is cut off, so 101 at 0.5 becomes 50. The factor must lie in 0..1 for the result
  // to fit a byte.
  return static_cast<std::uint8_t>(static_cast<int>(double(byte) * double(factor)));
}

// Writes one channel byte of entry `index` from the channel's next wave position.
void SynthesizeChannel(const PaletteState* state, std::int32_t frequency, std::int32_t phase,
                       std::int32_t& counter, BYTE& byte) {
  // Wrapping 32-bit arithmetic, masked: an index that can never leave the table.
  const std::uint32_t position = std::uint32_t(frequency) * std::uint32_t(counter) + std::uint32_t(phase);
  const int sample = WaveTable[position & (kWaveSamples - 1)];
  // The sign is dropped, so both halves of the wave give brightness. The largest sample, 16383,
  // becomes 255; anything larger would overflow the byte.
  byte = static_cast<BYTE>((sample < 0 ? -sample : sample) >> 6);
  if (state->striped) {
    const std::uint32_t stripe = std::uint32_t(state->stripeFrequency) * std::uint32_t(counter);
    const int envelope = SineTable[stripe & (kWaveSamples - 1)];
    // SineTable peaks at 16382, so the scale reaches only about 0.5: a full 255 becomes 127 at the
    // brightest part of a stripe.
    float scale = static_cast<float>((envelope < 0 ? -envelope : envelope) * double(kStripeScale));
    if (scale < 0.0f) scale = 0.0f;
    byte = ScaleByte(byte, scale);
  }
  counter = static_cast<std::int32_t>(std::uint32_t(counter) + 1u);
}

PALETTEENTRY& Entry(PaletteState* state, int index) { return state->logPalette->palPalEntry[index]; }

bool DrawIsOneInSix() { return DrawRandom() % 6 == 1; }

}  // namespace

void ChooseEffect(PaletteState* state, std::int32_t effect) {
  if (effect != kKeepEffect) currentEffect = effect;
  state->darkeningRamp = 0;
  state->striped = 0;
  // Drawn whatever the effect; the smooth and course cases then override it.
  state->perturbWave = DrawRandom() % 2;
  switch (static_cast<std::uint32_t>(currentEffect)) {
    case kEffectBugify:
      state->darkeningRamp = 1;
      break;
    case kEffectStriped:
      state->striped = 1;
      break;
    case kEffectSmooth:
      state->perturbWave = 0;
      break;
    case kEffectCourse:
      state->perturbWave = 1;
      break;
    default:
      state->darkeningRamp = DrawIsOneInSix();
      // Tried only when the ramp was not chosen, so the two effects never combine.
      if (!state->darkeningRamp) state->striped = DrawIsOneInSix();
      break;
  }
}

void SetFrequencyRange(PaletteState* state, std::int16_t range) { state->frequencyRange = range; }

void SetRampParameters(PaletteState* state, float base, float spread) {
  state->rampBase = base;
  state->rampSpread = spread;
}

void SynthesizeRed(PaletteState* state, int index) {
  SynthesizeChannel(state, state->redFrequency, state->redPhase, state->redCounter,
                    Entry(state, index).peRed);
}

void SynthesizeGreen(PaletteState* state, int index) {
  SynthesizeChannel(state, state->greenFrequency, state->greenPhase, state->greenCounter,
                    Entry(state, index).peGreen);
}

void SynthesizeBlue(PaletteState* state, int index) {
  SynthesizeChannel(state, state->blueFrequency, state->bluePhase, state->blueCounter,
                    Entry(state, index).peBlue);
}

void SynthesizeEntry(PaletteState* state, int index) {
  SynthesizeRed(state, index);
  SynthesizeGreen(state, index);
  SynthesizeBlue(state, index);
  Entry(state, index).peFlags = PC_RESERVED;
}

void NewPalette(PaletteState* state) {
  state->changeTime = GetTickCount() + state->durationMs;
  // Remainders 2, 3 and 4 all select the sine wave.
  switch (DrawRandom() % 5) {
    case 0:
      FillTriangleWave();
      break;
    case 1:
      FillSmoothedRandomWave();
      break;
    default:
      CopySineWave();
      break;
  }
  // Works on the wave just filled, and must finish before any entry is sampled from it.
  PerturbWave(state);
  // A range of 0 (never set, or cut from a bad setting) would divide by zero.
  const int range = state->frequencyRange == 0 ? 1 : state->frequencyRange;
  // With a range of 10, a draw of 57 gives 7 + 2 = 9. The added 2 keeps a zero remainder from
  // freezing the channel on one sample.
  state->redFrequency = DrawRandom() % range + 2;
  state->greenFrequency = DrawRandom() % range + 2;
  state->blueFrequency = DrawRandom() % range + 2;
  state->redPhase = DrawRandom() % kPaletteEntries;
  state->greenPhase = DrawRandom() % kPaletteEntries;
  state->bluePhase = DrawRandom() % kPaletteEntries;
  state->stripeFrequency = static_cast<std::int16_t>(DrawRandom() % 15 + 5);
  state->redCounter = state->greenCounter = state->blueCounter = 0;
  for (int i = 0; i < kPaletteEntries; ++i) SynthesizeEntry(state, i);
  state->rotateOnly = state->darkeningRamp ? 1 : 0;
  if (state->darkeningRamp) ApplyDarkeningRamp(state);
}

void ApplyDarkeningRamp(PaletteState* state) {
  float factor = 1.0f;
  // With base 0.5 and spread 0.4, a draw of 16384 gives about 0.7. The negated comparison below
  // also turns a NaN into 1.
  float multiplier = static_cast<float>(
      double(DrawRandom()) * double(kRampScale) * double(state->rampSpread) + double(state->rampBase));
  // Above 1 the factor would grow and the bytes overflow: such a ramp stays flat.
  if (!(multiplier <= 1.0f)) multiplier = 1.0f;
  for (int i = 0; i < kPaletteEntries; ++i) {
    PALETTEENTRY& entry = Entry(state, i);
    entry.peRed = ScaleByte(entry.peRed, factor);
    entry.peGreen = ScaleByte(entry.peGreen, factor);
    entry.peBlue = ScaleByte(entry.peBlue, factor);
    const double product = double(factor) * double(multiplier);
    // Below the floor the ramp starts again at full brightness. With a multiplier of 0.5, entry 16
    // still gets about 0.000015; the next product, about 0.0000076, is too small, so entry 17 is
    // back at 1.
    factor = product < double(kRampFloor) ? 1.0f : static_cast<float>(product);
  }
}
