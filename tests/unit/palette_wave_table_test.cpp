/*
 * Checks the fixed sine table, the fills that write the global wave table, and the perturbation
 * and smoothing that alter it in place. The random fills are compared with a replay of the same
 * seed. Since the wave table keeps its contents from one test to the next, a test fills it, or
 * sets the samples it needs, before it looks at them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "palette/wave_table.h"
#include "palette_support.h"

namespace {

TEST(SineTable, TellingRows) {
  struct Row {
    int k;
    int value;
  };
  // The table starts one step into the turn: row 0 is 16382 * sin(2 pi / 2048), about 50. Rows
  // 943, 1103 and 1967 lie equally far from a zero crossing, yet the last holds -3980 instead of
  // -3981.
  const Row rows[] = {{0, 50},        {1, 101},      {2, 151},    {255, 11584}, {509, 16382},  {513, 16382},
                      {943, 3981},    {1022, 50},    {1023, 0},   {1024, -50},  {1103, -3981}, {1533, -16382},
                      {1537, -16382}, {1967, -3980}, {2046, -50}, {2047, 0}};
  for (const Row& row : rows) EXPECT_EQ(SineTable[row.k], row.value) << "k=" << row.k;
}

TEST(SineTable, EveryOtherSampleFollowsTheRoundedSine) {
  for (int k = 0; k < kWaveSamples; ++k) {
    // The formula rounds to -3981 here; the table's own value is checked among the rows above.
    if (k == 1967) continue;
    const long expected = std::lround(16382.0 * std::sin(2.0 * std::numbers::pi * (k + 1) / 2048.0));
    ASSERT_EQ(SineTable[k], expected) << "k=" << k;
  }
}

TEST(WaveFills, TriangleClampsAtThePeaksAndDoesNotClose) {
  EXPECT_EQ(CountDraws(5, FillTriangleWave), 0);
  // The step is 31: 529 * 31 = 16399 is clamped to 16383, and the descent starts from the clamped
  // value. The last sample is -16383 + 461 * 31 = -2092, far from the 0 at the start.
  const int samples[][2] = {{0, 0},       {1, 31},        {528, 16368},   {529, 16383},
                            {530, 16352}, {1586, -16383}, {1587, -16352}, {2047, -2092}};
  for (const auto& [i, value] : samples) EXPECT_EQ(WaveTable[i], value) << "i=" << i;
}

TEST(WaveFills, SineCopyEqualsTheTableWithoutDraws) {
  // A filler that differs from the sine, so that a copy that does nothing fails.
  std::fill(std::begin(WaveTable), std::end(WaveTable), std::int16_t{7});
  EXPECT_EQ(CountDraws(5, CopySineWave), 0);
  EXPECT_EQ(std::memcmp(WaveTable, SineTable, sizeof WaveTable), 0);
  EXPECT_EQ(WaveTable[1967], -3980);
}

// The level of the last run, drawn by draws 69 and 70 of the fill.
int LastLevel(std::uint32_t seed) {
  SeedRandom(seed);
  for (int i = 0; i < 68; ++i) DrawRandom();
  const int sign = DrawRandom() % 2 == 0 ? 1 : -1;
  return sign * (DrawRandom() % 16383);
}

TEST(WaveFills, SmoothedRandomKeepsTheLastLevelAtBothEnds) {
  for (std::uint32_t seed : {1u, 2u, 77u, 12345u}) {
    EXPECT_EQ(CountDraws(seed, FillSmoothedRandomWave), 70);
    // LastLevel seeds the generator again and leaves the wave table alone, so it can run after the
    // fill.
    const int level = LastLevel(seed);
    EXPECT_EQ(WaveTable[0], level);
    EXPECT_EQ(WaveTable[2046], level);
    EXPECT_EQ(WaveTable[2047], level);
    EXPECT_TRUE(std::all_of(std::begin(WaveTable), std::end(WaveTable),
                            [](int s) { return s >= -16383 && s <= 16383; }));
  }
}

TEST(WaveFills, SmoothedRandomLevelIsZeroForAMagnitudeDrawOf16383) {
  // A seed whose last magnitude draw is 16383, a multiple of the modulus.
  std::uint32_t seed = 0;
  for (;; ++seed) {
    SeedRandom(seed);
    for (int i = 0; i < 69; ++i) DrawRandom();
    // 16383 % 16383 is 0, so the level vanishes whatever its sign.
    if (DrawRandom() == 16383) break;
  }
  // The search has moved the generator on; the fill needs it back at the seed found.
  SeedRandom(seed);
  FillSmoothedRandomWave();
  EXPECT_EQ(WaveTable[0], 0);
  EXPECT_EQ(WaveTable[2047], 0);
}

TEST(WaveFills, PerturbationWithTheFlagClearDoesNothing) {
  SynthesisRecord record;
  CopySineWave();
  EXPECT_EQ(CountDraws(9, [&] { PerturbWave(&record.state); }), 0);
  EXPECT_EQ(std::memcmp(WaveTable, SineTable, sizeof WaveTable), 0);
}

TEST(WaveFills, PerturbationAddsNonNegativeSpikesInsideTheEnds) {
  SynthesisRecord record;
  record.state.perturbWave = 1;
  for (std::uint32_t seed : {3u, 4u, 999u}) {
    std::fill(std::begin(WaveTable), std::end(WaveTable), std::int16_t{0});
    // Markers at both ends, which neither the spikes nor the smoothing may touch.
    WaveTable[0] = 111;
    WaveTable[2047] = 222;
    SeedRandom(seed);
    const int spikes = DrawRandom() % 128 + 48;
    EXPECT_EQ(CountDraws(seed, [&] { PerturbWave(&record.state); }), 2 + 2 * spikes);
    EXPECT_EQ(WaveTable[0], 111);
    EXPECT_EQ(WaveTable[2047], 222);
    EXPECT_TRUE(
        std::all_of(std::begin(WaveTable), std::end(WaveTable), [](int s) { return s >= 0 && s <= 16382; }));
    // Looks at samples 1 to 2046 only, since the markers are positive themselves.
    EXPECT_GT(*std::max_element(WaveTable + 1, WaveTable + 2047), 0);
  }
}

TEST(SmoothingPass, RunsDownwardAndTruncatesTowardZero) {
  struct Case {
    std::int16_t before[4];
    int upper;
    std::int16_t after[4];
  };
  // An upward pass would turn the first case into 0, 0, 3, 9, because index 1 would still see the
  // old 0. Rounding down would give -1 and -2 in the other two.
  const Case cases[] = {
      // Index 1 sees the already smoothed index 2: 9 / 3 = 3, then 3 / 3 = 1.
      {{0, 0, 0, 9}, 2, {0, 1, 3, 9}},
      // -2 / 3 is 0 and -5 / 3 is -1; index 0 and upper + 1 are read, not written.
      {{-1, -1, 0, 5}, 1, {-1, 0, 0, 5}},
      {{-2, -2, -1, 5}, 1, {-2, -1, -1, 5}},
  };
  for (const Case& c : cases) {
    std::fill(std::begin(WaveTable), std::end(WaveTable), std::int16_t{0});
    std::copy(std::begin(c.before), std::end(c.before), WaveTable);
    SmoothWavePass(c.upper);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(WaveTable[i], c.after[i]) << "i=" << i << " upper=" << c.upper;
  }
}

}  // namespace
