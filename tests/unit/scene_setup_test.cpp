/*
 * Checks what RestartScene makes of the saver's settings, from the defaults to values that only an
 * edited profile holds. The exact checks depend on the order of the random draws: RestartScene
 * runs from a known seed, then ReplaySetUp seeds the same generator again, makes the same draws by
 * itself, and the two results are compared. Extreme settings are checked against bounds instead,
 * and the scene is then stepped to see that its vertices stay within the area's size. The tests
 * share global state such as saverSettings, sceneState and paletteReady, which SceneTest resets
 * before each one.
 */
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "tests/support/case_name.h"
#include "tests/unit/scene_fixture.h"

using namespace win;

namespace {

// Its magnitude, 2147483648, does not fit in a signed 32-bit number, so simply negating it would
// overflow.
constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();

TEST_F(SceneTest, DefaultsMakeAMirroredTriangleWithFilledEdges) {
  RestartScene();
  EXPECT_EQ(paletteReady, 1);
  EXPECT_EQ(sceneState.vertexCount, 3);
  EXPECT_EQ(sceneState.vertexSpeed, 4);
  // Type 2 gives mode 2: a mode above 1 is mirrored, and the mode's lowest bit, here 0, is the
  // draw mode.
  EXPECT_EQ(sceneState.mirrored, 1);
  EXPECT_EQ(sceneState.drawMode, 0);
  // Change plus one: 18 + 1.
  EXPECT_EQ(sceneState.frequencyRange, 19);
  EXPECT_EQ(sceneState.colorIndex, 1);
  EXPECT_EQ(sceneState.colorStep, 1);
  EXPECT_EQ(sceneState.sceneEnd, kStartTick + 100000);
  EXPECT_GE(sceneState.paletteTickInterval, 30);
  EXPECT_LE(sceneState.paletteTickInterval, 59);
  // The draws decide only the sign of each component, so the magnitude is what can be checked
  // without replaying them.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(std::abs(sceneState.velocities[i].dx), 4);
    EXPECT_EQ(std::abs(sceneState.velocities[i].dy), 4);
  }
  const PaletteState* palette = sceneState.scenePalette;
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(palette->frequencyRange, 19);
  // Tweak is in seconds here: the fixture's 3 becomes 3000 ms.
  EXPECT_EQ(palette->durationMs, 3000u);
  EXPECT_EQ(palette->shifted, 0);
  EXPECT_EQ(palette->rampBase, 0.9f);
  EXPECT_EQ(palette->rampSpread, 0.09f);
}

// The second set-up must keep the same palette object but refill it. With Tweak at 10 and the
// clock 777 ms further on, the next colour change is due at 5000 + 777 + 10000 = 15777, counted
// from the second set-up and not from the first.
TEST_F(SceneTest, LaterSetUpsReuseThePaletteStateAndTakeNewSettings) {
  RestartScene();
  PaletteState* first = sceneState.scenePalette;
  Tweak = 10;
  Shifted = 1;
  emu::AdvanceTicks(777);
  RestartScene();
  EXPECT_EQ(sceneState.scenePalette, first);
  EXPECT_EQ(first->durationMs, 10000u);
  EXPECT_EQ(first->shifted, 1);
  EXPECT_EQ(first->changeTime, kStartTick + 777 + 10000);
  EXPECT_EQ(sceneState.sceneEnd, kStartTick + 777 + 100000);
}

// What a set-up must produce, replayed from the seed: the random mode's four
// draws, four draws per vertex from the last to the first, the palette's
// own draws, and the palette interval's draw.
struct ReplayedScene {
  std::int16_t vertexCount, frequencyRange, vertexSpeed, mirrored, drawMode;
  POINT points[kMaxVertices];
  Velocity velocities[kMaxVertices];
  std::int32_t paletteTickInterval;
  PALETTEENTRY palette[kPaletteEntries];
};

// One row: the four settings, then what they reduce to. For a row whose mode is 4 the reduced
// values are only the limits of the draws, not the final result.
struct SetUpCase {
  const char* what;
  std::int32_t Vertices, Change, Speed, Type;
  std::int16_t vertexCount, frequencyRange, vertexSpeed, mode;  // before the random mode's draws
};

// Seeds the generator afresh, so it must run after the set-up it is compared with. It divides by
// the settings as they stand, so the area must not be empty, and a row in mode 4 needs a Change,
// vertexCount and vertexSpeed other than zero.
ReplayedScene ReplaySetUp(std::uint32_t seed, const SetUpCase& c) {
  ReplayedScene r{};
  SeedRandom(seed);
  r.vertexCount = c.vertexCount;
  r.frequencyRange = c.frequencyRange;
  r.vertexSpeed = c.vertexSpeed;
  std::int16_t mode = c.mode;
  // These four draws come before any vertex is placed, because the count they choose decides how
  // many draws the vertices take. From the defaults they give 2 to 4 vertices, a range of 1 to 18,
  // a speed of 1 to 4 and a mode from 0 to 3.
  if (mode == 4) {
    r.vertexCount = std::int16_t(DrawRandom() % r.vertexCount + 2);
    // The offset of 2 lets the count pass the setting: 99 gives 0 to 98, plus 2, so up to 100
    // vertices.
    r.frequencyRange = std::int16_t(DrawRandom() % c.Change + 1);
    // Uses the raw Change and not the reduced range: with Change at 200 the draw gives 1 to 200,
    // although the row's frequencyRange is capped at 100.
    r.vertexSpeed = std::int16_t(DrawRandom() % r.vertexSpeed + 1);
    mode = std::int16_t(DrawRandom() % 4);
  }
  for (int i = r.vertexCount - 1; i >= 0; --i) {
    r.points[i].x = DrawRandom() % saverSettings.Width;
    r.points[i].y = DrawRandom() % saverSettings.Height;
    // Each draw has a statement of its own, which fixes the order x, y, dx, dy for a vertex.
    r.velocities[i].dx = DrawRandom() % 2 == 0 ? r.vertexSpeed : -r.vertexSpeed;
    r.velocities[i].dy = DrawRandom() % 2 == 0 ? r.vertexSpeed : -r.vertexSpeed;
  }
  // LOGPALETTE ends in an array of a single entry; the entries after it give NewPalette room to
  // write the whole palette.
  struct {
    LOGPALETTE header;
    PALETTEENTRY more[kPaletteEntries];
  } block{};
  PaletteState scratch{};
  scratch.logPalette = &block.header;
  // Matches the fixture's Tweak of 3, which these tests leave alone.
  scratch.durationMs = 3000;
  ChooseEffect(&scratch, Effect);
  SetRampParameters(&scratch, 0.9f, 0.09f);
  SetFrequencyRange(&scratch, r.frequencyRange);
  NewPalette(&scratch);
  std::copy_n(block.header.palPalEntry, kPaletteEntries, r.palette);
  r.mirrored = mode > 1 ? 1 : 0;
  r.drawMode = mode & 1;
  // Has to follow NewPalette, which makes draws of its own: taken earlier, this draw would get a
  // number that belongs to the palette.
  r.paletteTickInterval = DrawRandom() % 30 + 30;
  return r;
}

class SceneSetUpTest : public SceneTest, public ::testing::WithParamInterface<SetUpCase> {};

TEST_P(SceneSetUpTest, FollowsTheSettingsAndTheGeneratorInOrder) {
  const SetUpCase& c = GetParam();
  UseSettings(c.Vertices, c.Change, c.Speed, c.Type);
  // The second and third seeds set up a scene over the one before, so they also show that nothing
  // left from it alters the result.
  for (std::uint32_t seed : {1u, 4242u, 65535u}) {
    SeedRandom(seed);
    RestartScene();
    const ReplayedScene expected = ReplaySetUp(seed, c);
    SCOPED_TRACE(seed);
    // Stops here on a mismatch: the count bounds the loop below, and a different count shifts
    // every later draw.
    ASSERT_EQ(sceneState.vertexCount, expected.vertexCount);
    EXPECT_EQ(sceneState.frequencyRange, expected.frequencyRange);
    EXPECT_EQ(sceneState.scenePalette->frequencyRange, expected.frequencyRange);
    EXPECT_EQ(sceneState.vertexSpeed, expected.vertexSpeed);
    EXPECT_EQ(sceneState.mirrored, expected.mirrored);
    EXPECT_EQ(sceneState.drawMode, expected.drawMode);
    for (int i = 0; i < expected.vertexCount; ++i) {
      EXPECT_EQ(sceneState.points[i].x, expected.points[i].x) << i;
      EXPECT_EQ(sceneState.points[i].y, expected.points[i].y) << i;
      EXPECT_EQ(sceneState.velocities[i].dx, expected.velocities[i].dx) << i;
      EXPECT_EQ(sceneState.velocities[i].dy, expected.velocities[i].dy) << i;
    }
    EXPECT_EQ(sceneState.paletteTickInterval, expected.paletteTickInterval);
    EXPECT_TRUE(std::equal(expected.palette, expected.palette + kPaletteEntries,
                           sceneState.scenePalette->logPalette->palPalEntry,
                           [](const PALETTEENTRY& a, const PALETTEENTRY& b) {
                             return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue &&
                                    a.peFlags == b.peFlags;
                           }));
  }
}

// Change 200 would give 201 and Speed 150 would stay 150, but both are capped at 100. Types -7 and
// 9 give modes 2 and 4, the remainders of their magnitudes divided by 5.
INSTANTIATE_TEST_SUITE_P(
    Settings, SceneSetUpTest,
    ::testing::Values(
        // what; Vertices, Change, Speed, Type -> vertexCount, frequencyRange, vertexSpeed, mode
        SetUpCase{"the defaults", 3, 18, 4, 2, 3, 19, 4, 2},
        SetUpCase{"the dialog's largest values", 99, 50, 30, 2, 99, 51, 30, 2},
        SetUpCase{"no vertices", 100, 18, 4, 2, 0, 19, 4, 2},
        SetUpCase{"reduced modulo 100", 150, 18, 4, 2, 50, 19, 4, 2},
        SetUpCase{"no mirroring, edges in the fill colour", 3, 18, 4, 0, 3, 19, 4, 0},
        SetUpCase{"no mirroring, black edges", 3, 18, 4, 1, 3, 19, 4, 1},
        SetUpCase{"mirrored, black edges", 3, 18, 4, 3, 3, 19, 4, 3},
        SetUpCase{"random mode from the defaults", 3, 18, 4, 4, 3, 19, 4, 4},
        SetUpCase{"random mode from the largest values", 99, 50, 30, 4, 99, 51, 30, 4},
        SetUpCase{"random mode from the smallest values", 2, 1, 1, 4, 2, 2, 1, 4},
        SetUpCase{"magnitudes of Change, Speed and Type", 3, -18, -4, -7, 3, 19, 4, 2},
        SetUpCase{"capped at 100, Type 9 is the random mode", 3, 200, 150, 9, 3, 100, 100, 4}),
    NamedByWhat{});

// Values no dialog writes, only an edited profile file: each must reduce to a
// usable scene. Random-mode results are bounded, the rest exact.
struct UnsafeCase {
  const char* what;
  std::int32_t Width, Height, Vertices, Change, Speed, Type;
  // Both ends are allowed values; an exact result has its low and high equal.
  int vertexLow, vertexHigh, rangeLow, rangeHigh, speedLow, speedHigh;
};

class SceneUnsafeInputTest : public SceneTest, public ::testing::WithParamInterface<UnsafeCase> {};

TEST_P(SceneUnsafeInputTest, ReducesToAUsableScene) {
  const UnsafeCase& c = GetParam();
  SCOPED_TRACE(c.what);
  // The surface is at least 8 x 8, so there are pixels to draw on even when the area has no width
  // or height.
  UseArea(c.Width, c.Height, 8, 8);
  UseSettings(c.Vertices, c.Change, c.Speed, c.Type);
  for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    SeedRandom(seed);
    RestartScene();
    EXPECT_GE(sceneState.vertexCount, c.vertexLow);
    EXPECT_LE(sceneState.vertexCount, c.vertexHigh);
    EXPECT_GE(sceneState.frequencyRange, c.rangeLow);
    EXPECT_LE(sceneState.frequencyRange, c.rangeHigh);
    EXPECT_GE(sceneState.vertexSpeed, c.speedLow);
    EXPECT_LE(sceneState.vertexSpeed, c.speedHigh);
    // Twenty steps of 25 ms make 500 ms, longer than several palette intervals of at most 59 ms
    // but far from the scene's end at 100000 ms.
    for (int step = 0; step < 20; ++step) {
      emu::AdvanceTicks(25);
      StepScene();
    }
    // A speed of 100 is more than the whole 64 x 48 area in one step, so this holds only if the
    // movement itself is limited. The bound includes the edge, and magnitudes are compared, so a
    // negative coordinate of that size passes too.
    for (int i = 0; i < sceneState.vertexCount; ++i) {
      EXPECT_LE(std::abs(sceneState.points[i].x), std::abs(c.Width));
      EXPECT_LE(std::abs(sceneState.points[i].y), std::abs(c.Height));
    }
  }
}

// The most negative Vertices gives 48, the last two digits of 2147483648, while its low 16 bits
// are all zero, hence speed 0 and range 0 + 1. Change 40000 gives 40001, which is -25535 in 16
// bits, and the row expects 100. In random mode a limit of 0 cannot be divided by, and those rows
// expect the lowest result: 2 vertices, range 1 or speed 1.
INSTANTIATE_TEST_SUITE_P(
    Settings, SceneUnsafeInputTest,
    ::testing::Values(
        UnsafeCase{"negative Vertices", 64, 48, -5, 18, 4, 2, 5, 5, 19, 19, 4, 4},
        UnsafeCase{"negative Vertices, random", 64, 48, -5, 18, 4, 4, 2, 6, 1, 18, 1, 4},
        UnsafeCase{"Vertices 0, random", 64, 48, 0, 18, 4, 4, 2, 2, 1, 18, 1, 4},
        UnsafeCase{"Vertices 100, random", 64, 48, 100, 18, 4, 4, 2, 2, 1, 18, 1, 4},
        UnsafeCase{"Change 0", 64, 48, 3, 0, 4, 2, 3, 3, 1, 1, 4, 4},
        UnsafeCase{"Change 0, random", 64, 48, 3, 0, 4, 4, 2, 4, 1, 1, 1, 4},
        UnsafeCase{"Change negative, random", 64, 48, 3, -7, 4, 4, 2, 4, 1, 7, 1, 4},
        UnsafeCase{"Change 65535 is 0 in 16 bits", 64, 48, 3, 65535, 4, 2, 3, 3, 100, 100, 4, 4},
        UnsafeCase{"Change 40000 is negative in 16 bits", 64, 48, 3, 40000, 4, 2, 3, 3, 100, 100, 4, 4},
        UnsafeCase{"Change beyond 16 bits, random", 64, 48, 3, 1000000, 4, 4, 2, 4, 1, 32767, 1, 4},
        UnsafeCase{"Speed 0", 64, 48, 3, 18, 0, 2, 3, 3, 19, 19, 0, 0},
        UnsafeCase{"Speed 0, random", 64, 48, 3, 18, 0, 4, 2, 4, 1, 18, 1, 1},
        UnsafeCase{"Speed 65536 is 0 in 16 bits, random", 64, 48, 3, 18, 65536, 4, 2, 4, 1, 18, 1, 1},
        UnsafeCase{"Speed 32768 is negative in 16 bits", 64, 48, 3, 18, 32768, 2, 3, 3, 19, 19, 100, 100},
        UnsafeCase{"all at the most negative value", 64, 48, kMin32, kMin32, kMin32, kMin32, 48, 48, 1, 1, 0,
                   0},
        UnsafeCase{"the most negative values, random", 64, 48, kMin32, kMin32, 30, 4, 2, 49, 1, 32767, 1, 30},
        UnsafeCase{"zero width", 0, 48, 3, 18, 4, 2, 3, 3, 19, 19, 4, 4},
        UnsafeCase{"zero height", 64, 0, 99, 50, 30, 3, 99, 99, 51, 51, 30, 30},
        UnsafeCase{"zero area, random", 0, 0, 99, 50, 30, 4, 2, 100, 1, 50, 1, 30}),
    NamedByWhat{});

// The surface is 6 x 6 while the area is 0 wide, so a pixel drawn past the area's clip would show
// up in AllBlack.
TEST_F(SceneTest, ZeroWidthPutsEveryVertexOnColumnZeroAndDrawsNothing) {
  UseArea(0, 6, 6, 6);
  RestartScene();
  for (int i = 0; i < sceneState.vertexCount; ++i) EXPECT_EQ(sceneState.points[i].x, 0);
  for (int step = 0; step < 50; ++step) StepScene();
  EXPECT_TRUE(AllBlack());
}

TEST_F(SceneTest, WithoutAPaletteStateTheSceneRunsUnanimated) {
  // Set to 1, this keeps RestartScene from making a palette state, and the null pointer stays.
  paletteReady = 1;  // a first set-up whose palette state could not be made
  sceneState.scenePalette = nullptr;
  RestartScene();
  EXPECT_EQ(sceneState.scenePalette, nullptr);
  EXPECT_EQ(sceneState.vertexCount, 3);
  // Read after the set-up, so that only changes made by the steps count. The 100 steps cover 4000
  // ms, more than the 3000 ms after which a palette state would be due for new colours.
  const std::uint64_t colours = gdi::PaletteGeneration();
  for (int step = 0; step < 100; ++step) {
    emu::AdvanceTicks(40);
    StepScene();
  }
  EXPECT_EQ(gdi::PaletteGeneration(), colours);
  EXPECT_FALSE(AllBlack());
  paletteReady = 0;
}

}  // namespace
