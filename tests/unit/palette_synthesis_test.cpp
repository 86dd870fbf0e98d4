/*
 * Checks how a palette is synthesized: the choice of the effect flags, the colour bytes taken from
 * the wave table, a whole new palette, and the darkening ramp laid over it. Where chance decides,
 * a test seeds the generator, runs the step, and compares the result with a replay of the same
 * seed, so the order and number of draws are part of what is checked. The wave table, the current
 * effect and the generator are global and outlive a test, so a test must set whatever it relies
 * on.
 */
#include "palette/palette_synthesis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "palette/wave_table.h"
#include "palette_support.h"
#include "platform/emu/testing.h"

namespace {

struct Flags {
  int ramp, striped, perturb;
  bool operator==(const Flags&) const = default;
};

Flags FlagsOf(const PaletteState& state) { return {state.darkeningRamp, state.striped, state.perturbWave}; }

TEST(ChooseEffect, FixedEffectsSetTheirFlagsAfterTheSignDraw) {
  struct Case {
    std::int32_t effect;
    int ramp, striped;
    int perturb;  // -1: the parity of the first draw
  };
  const Case cases[] = {{kEffectBugify, 1, 0, -1},
                        {kEffectStriped, 0, 1, -1},
                        {kEffectSmooth, 0, 0, 0},
                        {kEffectCourse, 0, 0, 1}};
  for (const Case& c : cases) {
    // An even and an odd draw show both values of a flag taken from the parity. Smooth and course
    // ignore the value, yet the draw must still be made.
    for (int firstDraw : {10, 11}) {
      SynthesisRecord record;
      // Both flags start set, so that an effect that fails to clear one is caught.
      record.state.darkeningRamp = record.state.striped = 1;
      const std::uint32_t seed = SeedForNextDraw(firstDraw);
      EXPECT_EQ(CountDraws(seed, [&] { ChooseEffect(&record.state, c.effect); }), 1);
      const Flags expected{c.ramp, c.striped, c.perturb < 0 ? firstDraw % 2 : c.perturb};
      EXPECT_EQ(FlagsOf(record.state), expected) << "effect " << c.effect << " draw " << firstDraw;
      EXPECT_EQ(currentEffect, c.effect);
    }
  }
}

// "Random": the ramp on one draw in six, else the stripes on one in six.
void ExpectRandomEffect(std::int32_t effect) {
  std::set<int> outcomes;
  for (std::uint32_t seed = 0; seed < 400; ++seed) {
    SynthesisRecord record;
    const int draws = CountDraws(seed, [&] { ChooseEffect(&record.state, effect); });
    SeedRandom(seed);
    const int perturb = DrawRandom() % 2;
    const int ramp = DrawRandom() % 6 == 1;
    // The stripe draw is made only when the ramp was not chosen, so a ramp costs two draws and the
    // other outcomes three.
    const int striped = !ramp && DrawRandom() % 6 == 1;
    ASSERT_EQ(FlagsOf(record.state), (Flags{ramp, striped, perturb})) << "seed " << seed;
    ASSERT_EQ(draws, ramp ? 2 : 3);
    outcomes.insert(ramp * 2 + striped);
  }
  // 0 is neither, 1 striped, 2 ramp; 3 cannot occur. Meeting all three shows that the 400 seeds
  // reached every branch.
  EXPECT_EQ(outcomes, (std::set<int>{0, 1, 2}));
}

TEST(ChooseEffect, RandomAndOutOfRangeTypesMixTheEffects) {
  for (std::int32_t effect : {kEffectRandom, 7, -2}) {
    ExpectRandomEffect(effect);
    EXPECT_EQ(currentEffect, effect);
  }
}

TEST(ChooseEffect, MinusOneKeepsTheStoredType) {
  SynthesisRecord record;
  ChooseEffect(&record.state, kEffectStriped);
  ChooseEffect(&record.state, kKeepEffect);
  EXPECT_EQ(currentEffect, kEffectStriped);
  EXPECT_EQ(record.state.striped, 1);
  // 9 is out of range and so mixes at random. Keeping it must repeat the random choice at every
  // call, not just leave the flags of the last one.
  ChooseEffect(&record.state, 9);
  ExpectRandomEffect(kKeepEffect);
  EXPECT_EQ(currentEffect, 9);
}

TEST(SynthesizeChannel, MagnitudeOfTheSampleShiftedBySix) {
  // The magnitude is taken before the shift: 63 >> 6 is 0, whereas -63 >> 6 would be -1 and give
  // 1. Likewise -16383 must give 255, not 256, which would not fit the byte.
  const int cases[][2] = {{16383, 255}, {-16383, 255}, {63, 0}, {-63, 0}, {64, 1}, {-64, 1}, {-8191, 127}};
  for (const auto& [sample, byte] : cases) {
    SynthesisRecord record;
    // Position 100 * 30 + 234 = 3234 wraps to 1186.
    record.state.redFrequency = 100;
    record.state.redPhase = 234;
    record.state.redCounter = 30;
    // Only this slot is set, so a wrong wrap reads whatever an earlier test left elsewhere.
    WaveTable[1186] = static_cast<std::int16_t>(sample);
    SynthesizeRed(&record.state, 7);
    EXPECT_EQ(record.entries()[7].peRed, byte) << "sample " << sample;
    EXPECT_EQ(record.state.redCounter, 31);
  }
}

TEST(SynthesizeChannel, EntryUsesEachChannelsOwnStepPhaseAndCounter) {
  // The largest sample is 2047 * 8 = 16376, within the wave's peak of 16383.
  for (int k = 0; k < kWaveSamples; ++k) WaveTable[k] = static_cast<std::int16_t>(k * 8);  // byte k / 8
  SynthesisRecord record;
  PaletteState& s = record.state;
  s.redFrequency = 2, s.redPhase = 0, s.redCounter = 5;           // position 10
  s.greenFrequency = 3, s.greenPhase = 100, s.greenCounter = 10;  // 130
  s.blueFrequency = 4, s.bluePhase = 200, s.blueCounter = 50;     // 400
  SynthesizeEntry(&s, 234);
  const win::PALETTEENTRY e = record.entries()[234];
  // Position 10 holds 80, and 80 / 64 truncates to 1; 130 holds 1040, giving 16; 400 holds 3200,
  // giving 50. Three different bytes reveal swapped channels.
  EXPECT_EQ(e.peRed, 1);
  EXPECT_EQ(e.peGreen, 16);
  EXPECT_EQ(e.peBlue, 50);
  EXPECT_EQ(e.peFlags, win::PC_RESERVED);
  EXPECT_EQ(s.redCounter, 6);
  EXPECT_EQ(s.greenCounter, 11);
  EXPECT_EQ(s.blueCounter, 51);
}

TEST(SynthesizeChannel, StripesFollowTheSineEnvelopeAtMost127) {
  struct Case {
    std::int16_t frequency;
    int counter, byte;
  };
  // The envelope peaks at position 511 and, negative, at 1535, where its magnitude counts; 3 * 170
  // = 510 lies beside the first peak. Position 255 is an eighth of a turn, so 127 * 0.707 gives
  // about 90.
  const Case cases[] = {{1, 511, 127}, {1, 1535, 127}, {3, 170, 127}, {1, 1023, 0},
                        {1, 2047, 0},  {1, 0, 0},      {1, 255, 90}};
  // A flat wave at its peak would give 255 by itself, so the differences below come from the
  // envelope alone.
  std::fill(std::begin(WaveTable), std::end(WaveTable), std::int16_t{16383});
  for (const Case& c : cases) {
    SynthesisRecord record;
    record.state.striped = 1;
    record.state.stripeFrequency = c.frequency;
    // Differs from both stripe steps: at counter 511 a step of 2 would land on 1022, where the
    // envelope is almost zero.
    record.state.greenFrequency = 2;
    record.state.greenCounter = c.counter;
    SynthesizeGreen(&record.state, 0);
    EXPECT_EQ(record.entries()[0].peGreen, c.byte) << "stripe position " << c.frequency * c.counter;
  }
}

// Replays the draws that decide how many others follow. The first draw gives the smoothed random
// fill, with its 70 draws, one time in five.
int ExpectedNewPaletteDraws(std::uint32_t seed, bool perturb, bool ramp) {
  SeedRandom(seed);
  int draws = 1;
  if (DrawRandom() % 5 == 1) {
    for (int i = 0; i < 70; ++i) DrawRandom();
    draws += 70;
  }
  // The first perturbation draw sets the number of spikes, 48 to 175. One more draw follows it,
  // then two for each spike: 48 spikes cost 2 + 96 = 98 draws.
  if (perturb) draws += 2 + 2 * (DrawRandom() % 128 + 48);
  // Seven draws come in every mix, and the ramp adds one for its multiplier.
  return draws + 7 + (ramp ? 1 : 0);
}

TEST(NewPalette, DrawsAndResultsForEveryMix) {
  emu::UseVirtualClock(1000);
  for (std::uint32_t seed = 0; seed < 40; ++seed) {
    // The remainders by 2 and 3 together give all four mixes within six seeds.
    const bool perturb = seed % 2, ramp = seed % 3 == 0;
    SynthesisRecord record;
    PaletteState& s = record.state;
    s.perturbWave = perturb;
    s.darkeningRamp = ramp;
    s.durationMs = 7000;
    // Both sides seed the generator themselves, so the order in which the macro's arguments are
    // evaluated does not matter.
    EXPECT_EQ(CountDraws(seed, [&] { NewPalette(&s); }), ExpectedNewPaletteDraws(seed, perturb, ramp));
    // The clock's 1000 plus the duration of 7000.
    EXPECT_EQ(s.changeTime, 8000u);
    EXPECT_EQ(s.rotateOnly, ramp ? 1 : 0);
    // The counters restart at zero and advance once for each entry.
    EXPECT_EQ(s.redCounter, 235);
    EXPECT_EQ(s.greenCounter, 235);
    EXPECT_EQ(s.blueCounter, 235);
    // The record's range of 19 gives steps from 2 to 2 + 18 = 20.
    for (int f : {s.redFrequency, s.greenFrequency, s.blueFrequency}) EXPECT_TRUE(f >= 2 && f <= 20) << f;
    for (int p : {s.redPhase, s.greenPhase, s.bluePhase}) EXPECT_TRUE(p >= 0 && p < 235) << p;
    EXPECT_TRUE(s.stripeFrequency >= 5 && s.stripeFrequency <= 19);
    for (int i = 0; i < kPaletteEntries; ++i) ASSERT_EQ(record.entries()[i].peFlags, win::PC_RESERVED);
    // The block starts zeroed, so a write past the last palette entry would show here.
    const win::PALETTEENTRY spare = record.entries()[kPaletteEntries];
    EXPECT_EQ(spare.peRed | spare.peGreen | spare.peBlue | spare.peFlags, 0);
  }
}

TEST(NewPalette, FrequencyRangeOneGivesStepTwoEverywhere) {
  for (std::int16_t range : {1, 0}) {  // 0 is no range at all: it must not divide by zero
    SynthesisRecord record;
    SetFrequencyRange(&record.state, range);
    SeedRandom(42);
    NewPalette(&record.state);
    EXPECT_EQ(record.state.redFrequency, 2);
    EXPECT_EQ(record.state.greenFrequency, 2);
    EXPECT_EQ(record.state.blueFrequency, 2);
  }
}

TEST(NewPalette, StripedPalettesStayAtOrBelow127) {
  int brightest = 0;
  for (std::uint32_t seed = 0; seed < 30; ++seed) {
    SynthesisRecord record;
    record.state.striped = 1;
    SeedRandom(seed);
    NewPalette(&record.state);
    for (int i = 0; i < kPaletteEntries; ++i) {
      const win::PALETTEENTRY e = record.entries()[i];
      brightest = std::max({brightest, int(e.peRed), int(e.peGreen), int(e.peBlue)});
    }
  }
  EXPECT_LE(brightest, 127);
  // The lower bound keeps an all-black palette from passing.
  EXPECT_GE(brightest, 120);
}

// Entries of an all-white palette that the ramp leaves at full brightness.
std::set<int> FullBrightEntries(float base, float spread, int draw, SynthesisRecord& record) {
  for (int i = 0; i < kPaletteEntries; ++i) record.entries()[i] = {255, 255, 255, win::PC_RESERVED};
  // Draw 0 makes the multiplier equal to the base; draw 32767 brings it to about base plus spread.
  SetRampParameters(&record.state, base, spread);
  EXPECT_EQ(CountDraws(SeedForNextDraw(draw), [&] { ApplyDarkeningRamp(&record.state); }), 1);
  std::set<int> full;
  for (int i = 0; i < kPaletteEntries; ++i) {
    const win::PALETTEENTRY e = record.entries()[i];
    // A white entry must stay grey, since one factor darkens all three channels.
    EXPECT_TRUE(e.peRed == e.peGreen && e.peGreen == e.peBlue);
    EXPECT_EQ(e.peFlags, win::PC_RESERVED);
    if (e.peRed == 255) full.insert(i);
  }
  return full;
}

TEST(DarkeningRamp, RestartsWhereTheFactorFallsBelowOneHundredThousandth) {
  SynthesisRecord record;
  // 0.9^109 is about 0.0000103 and still used; 0.9^110 is about 0.0000093, so the factor returns
  // to 1 at entry 110 and again at 220.
  EXPECT_EQ(FullBrightEntries(0.9f, 0.09f, 0, record), (std::set<int>{0, 110, 220}));
  EXPECT_EQ(record.entries()[1].peRed, 229);
  EXPECT_EQ(record.entries()[109].peRed, 0);

  std::set<int> every17;
  for (int i = 0; i < kPaletteEntries; i += 17) every17.insert(i);
  // 0.5^16 is about 0.0000153 and 0.5^17 about 0.0000076, hence a restart every 17 entries.
  EXPECT_EQ(FullBrightEntries(0.5f, 0.4f, 0, record), every17);
  EXPECT_EQ(record.entries()[16].peRed, 0);
}

TEST(DarkeningRamp, LargestSceneMultiplierNeverRestarts) {
  SynthesisRecord record;
  EXPECT_EQ(FullBrightEntries(0.9f, 0.09f, 32767, record), (std::set<int>{0}));
  EXPECT_EQ(record.entries()[234].peRed, 24);  // 255 x 0.0952
}

TEST(DarkeningRamp, MultiplierAboveOneLeavesThePaletteUndarkened) {
  std::set<int> all;
  for (int i = 0; i < kPaletteEntries; ++i) all.insert(i);
  SynthesisRecord record;
  // The multiplier is about 1.4 here and 1.5 below, so the factor would grow instead of fall.
  EXPECT_EQ(FullBrightEntries(0.9f, 0.5f, 32767, record), all);
  EXPECT_EQ(FullBrightEntries(1.5f, 0.0f, 0, record), all);
}

}  // namespace
