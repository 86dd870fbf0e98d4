/*
 * Runs the palette engine on an emulated device with a virtual clock and compares the colours on
 * screen with the expected rotation, fade or new entries. The fixture paints each pixel with its
 * own palette index once, so reading the surface shows what the device palette holds, while
 * Entries() shows what the engine has prepared. A test starts a scene, which creates the state on
 * first use, then sets the clock and ticks or advances the palette. The engine also keeps its
 * palette handles and wave table in globals, so the state has to be destroyed while its DC still
 * exists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "palette/palette_state.h"
#include "palette/tick_time.h"
#include "palette_support.h"
#include "platform/emu/testing.h"

namespace {

using win::PALETTEENTRY;
using Palette = std::vector<PALETTEENTRY>;

// The flags are left out because Shown() fills them in itself, so they say nothing about the
// screen.
bool SameColour(const PALETTEENTRY& a, const PALETTEENTRY& b) {
  return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

bool SameColours(const Palette& a, const Palette& b) {
  // With both ends given, palettes of different length are unequal and nothing is read past the
  // shorter one.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), SameColour);
}

// Every colour byte of `from` and `to` mixed with weight `position` for `to`.
Palette Blended(const PALETTEENTRY* from, const PALETTEENTRY* to, int position) {
  const auto mix = [&](int f, int t) {
    // The weights add up to 255 but the shift divides by 256, so even an unmixed colour loses a
    // little: 255 * 255 >> 8 is 254, and 1 * 255 >> 8 is 0.
    return static_cast<win::BYTE>((t * position + f * (255 - position)) >> 8);
  };
  Palette blended;
  for (int i = 0; i < kPaletteEntries; ++i)
    blended.push_back({mix(from[i].peRed, to[i].peRed), mix(from[i].peGreen, to[i].peGreen),
                       mix(from[i].peBlue, to[i].peBlue), win::PC_RESERVED});
  return blended;
}

// A saver window's DC over a strip of 235 pixels, pixel i painted once with
// palette index i, and the palette engine set up as a scene start does.
class PaletteAnimation : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kStart = 100000;
  static constexpr std::uint32_t kInterval = 40;

  void SetUp() override {
    gdi::ResetDevice();
    emu::UseVirtualClock(kStart);
    gdi::ResizeSurface(surface, kPaletteEntries, 1);
    dc = gdi::CreateSurfaceDC(&surface, {0, 0}, {0, 0, kPaletteEntries, 1});
  }

  void TearDown() override {
    // Goes before the DC, because destroying the state selects the previous palette back into it.
    // A null state is accepted, which covers tests that never made one.
    DestroyPaletteState(state);
    gdi::DeleteSurfaceDC(dc);
  }

  void StartScene(std::int32_t effect, std::int32_t shifted = 0, std::uint32_t seed = 1,
                  std::uint32_t durationMs = 15000) {
    // Only the first scene creates the state and paints. A later call changes the parameters of
    // the running engine, so a fade in progress is kept.
    if (!state) {
      state = CreatePaletteState(dc);
      ASSERT_NE(state, nullptr);
      PaintIndices();
    }
    state->durationMs = durationMs;
    state->shifted = shifted;
    // Seeded before the effect and palette are chosen, so that a given seed gives the same scene
    // again.
    SeedRandom(seed);
    ChooseEffect(state, effect);
    SetRampParameters(state, 0.9f, 0.09f);
    SetFrequencyRange(state, 19);
    NewPalette(state);
  }

  void PaintIndices() {
    for (int i = 0; i < kPaletteEntries; ++i) {
      // The brush stands for an index and not a colour, so the pixel follows later palette changes
      // without being painted again.
      const win::HBRUSH brush = win::CreateSolidBrush(win::PALETTEINDEX(static_cast<win::WORD>(i)));
      const win::HGDIOBJ old = win::SelectObject(dc, brush);
      win::PatBlt(dc, i, 0, 1, 1, win::PATCOPY);
      // Selecting the old brush back returns the one just used, which can then be deleted since
      // the DC no longer holds it.
      win::DeleteObject(win::SelectObject(dc, old));
    }
  }

  // The colours on screen, pixel i showing palette index i.
  Palette Shown() {
    std::vector<gdi::Rgb> rgb;
    gdi::SurfaceToRgb(surface, rgb);
    Palette shown;
    for (const gdi::Rgb& c : rgb) shown.push_back({c.r, c.g, c.b, win::PC_RESERVED});
    return shown;
  }

  // A new window on a new device, its clock at `start`.
  void Restart(std::uint32_t start) {
    TearDown();
    // Without this, StartScene would go on with the destroyed state and the final TearDown would
    // destroy it a second time.
    state = nullptr;
    SetUp();
    // Comes after SetUp, which sets the clock to kStart.
    emu::SetTicks(start);
  }

  Palette Entries() const {
    const PALETTEENTRY* e = state->logPalette->palPalEntry;
    return Palette(e, e + kPaletteEntries);
  }

  void TickAt(std::uint32_t tick) {
    emu::SetTicks(tick);
    TickPalette(state, kInterval);
  }

  // Forces the next advance to regenerate, with a chosen fade step.
  void RegenerateWithFadeStep(int fadeStep) {
    const PaletteState saved = *state;
    // Copying *state copies only the pointer to logPalette, so the entries need a copy of their
    // own to undo an attempt.
    const Palette entries = Entries();
    for (std::uint32_t seed = 0;; ++seed) {
      // One past changeTime, since an equal time does not count as passed. The restored state
      // gives each seed the same starting point.
      emu::SetTicks(state->changeTime + 1);
      SeedRandom(seed);
      AdvancePalette(state);
      // The search ends only when a seed yields this step, so fadeStep must be one that the engine
      // can choose.
      if (state->fadeStep == fadeStep) return;
      *state = saved;
      std::copy(entries.begin(), entries.end(), state->logPalette->palPalEntry);
    }
  }

  gdi::Surface surface;
  win::HDC dc = nullptr;
  PaletteState* state = nullptr;
};

TEST_F(PaletteAnimation, CreationSelectsABlackReservedPalette) {
  state = CreatePaletteState(dc);
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->logPalette->palVersion, 0x300);
  EXPECT_EQ(state->logPalette->palNumEntries, kPaletteEntries);
  for (const PALETTEENTRY& e : Entries())
    EXPECT_TRUE(SameColour(e, {0, 0, 0, 0}) && e.peFlags == win::PC_RESERVED);
  EXPECT_EQ(state->durationMs, 15000u);
  EXPECT_EQ(state->shifted, 1);
  EXPECT_EQ(state->animate, 1);
  EXPECT_EQ(state->rampBase, 0.5f);
  EXPECT_EQ(state->rampSpread, 0.4f);
  EXPECT_NE(animatedPalette, nullptr);
  // SelectPalette returns the palette that was selected before, so getting the same handle back
  // proves that creation had selected it.
  EXPECT_EQ(win::SelectPalette(dc, animatedPalette, win::FALSE), animatedPalette);
}

TEST_F(PaletteAnimation, FirstTickShowsTheNewPaletteRotatedByOne) {
  // The last start lies 16 ms before the 32-bit clock wraps, so its next tick time is 0xFFFFFFF0 +
  // 40 = 24. The first tick must be due at once for each start.
  for (std::uint32_t start : {0u, kStart, 0xFFFFFFF0u}) {
    Restart(start);
    StartScene(kEffectSmooth);
    const Palette synthesized = Entries();
    // A scene start prepares the entries without showing them; the screen stays black until the
    // first tick.
    EXPECT_TRUE(SameColours(Shown(), Palette(kPaletteEntries, PALETTEENTRY{})));
    TickPalette(state, kInterval);
    const Palette shown = Shown();
    // Stops one short because the last entry has no right neighbour to take its colour from.
    for (int i = 0; i + 1 < kPaletteEntries; ++i)
      ASSERT_TRUE(SameColour(shown[i], synthesized[i + 1])) << "start " << start << " entry " << i;
    EXPECT_TRUE(SameColours(shown, Entries()));
    EXPECT_EQ(state->nextTickTime, start + kInterval);
  }
}

TEST_F(PaletteAnimation, AdvancesOnlyStrictlyAfterTheStoredTimes) {
  StartScene(kEffectSmooth, 0, 1, 1000);
  TickAt(kStart);
  const Palette first = Shown();
  TickAt(kStart + kInterval);  // not yet: equal is not later
  EXPECT_TRUE(SameColours(Shown(), first));
  TickAt(kStart + kInterval + 1);
  EXPECT_FALSE(SameColours(Shown(), first));
  // The interval counts from the tick that ran and not from the time it was due: 41 + 40 = 81 ms
  // after the start.
  EXPECT_EQ(state->nextTickTime, kStart + 2 * kInterval + 1);

  // AdvancePalette is called directly, so only changeTime decides here and the tick interval plays
  // no part.
  emu::SetTicks(state->changeTime);
  AdvancePalette(state);
  EXPECT_EQ(state->fading, 0);
  emu::SetTicks(state->changeTime + 1);
  AdvancePalette(state);
  EXPECT_EQ(state->fading, 1);
}

TEST_F(PaletteAnimation, CrossFadeBlendsAtEveryMultipleOfTheStep) {
  struct Case {
    int step, blends, lastPosition;
  };
  // A step of 8 shows positions 0 to 248, which is 32 blends, since 256 would be out of range. A
  // step of 15 lands on 255 exactly, after 255 / 15 + 1 = 18.
  for (const Case c : {Case{8, 32, 248}, Case{15, 18, 255}}) {
    StartScene(kEffectSmooth);
    state->logPalette->palPalEntry[0] = {255, 1, 0, win::PC_RESERVED};
    RegenerateWithFadeStep(c.step);
    // The first blend, made by the regenerating advance itself, is from alone.
    EXPECT_TRUE(SameColour(Shown()[0], {254, 0, 0, 0}));
    // Starts at 1 for the blend that the regenerating advance has already shown. The advance that
    // shows the last position also ends the fade.
    int blends = 1;
    for (; state->fading; ++blends) AdvancePalette(state);
    EXPECT_EQ(blends, c.blends) << "step " << c.step;
    const Palette last = Shown();
    EXPECT_TRUE(SameColours(last, Blended(state->fadeFrom, state->fadeTo, c.lastPosition)));
    // Rotation goes on from the blended entries.
    AdvancePalette(state);
    const Palette rotated = Shown();
    for (int i = 0; i + 1 < kPaletteEntries; ++i) ASSERT_TRUE(SameColour(rotated[i], last[i + 1]));
  }
}

TEST_F(PaletteAnimation, SceneStartDuringAFadeDoesNotStopIt) {
  StartScene(kEffectSmooth);
  RegenerateWithFadeStep(10);
  AdvancePalette(state);
  AdvancePalette(state);  // positions 0, 10, 20 shown
  // Worked out before the new scene, so that a scene start which replaced the two fade palettes
  // would be noticed.
  const Palette expected = Blended(state->fadeFrom, state->fadeTo, 30);
  StartScene(kEffectStriped, 0, 77);
  AdvancePalette(state);
  EXPECT_EQ(state->fading, 1);
  EXPECT_TRUE(SameColours(Shown(), expected));
}

TEST_F(PaletteAnimation, DarkenedPaletteOnlyRotatesEvenWhenShifted) {
  StartScene(kEffectBugify, 1);
  ASSERT_EQ(state->rotateOnly, 1);
  const Palette before = Entries();
  const std::int32_t counters[] = {state->redCounter, state->greenCounter, state->blueCounter};
  TickAt(kStart);
  const Palette shown = Shown();
  // This effect turns the palette as a closed ring: the last entry takes the first one's colour,
  // and the counters checked below stay put because no new colour is made.
  for (int i = 0; i < kPaletteEntries; ++i)
    ASSERT_TRUE(SameColour(shown[i], before[(i + 1) % kPaletteEntries])) << i;
  EXPECT_EQ(state->redCounter, counters[0]);
  EXPECT_EQ(state->greenCounter, counters[1]);
  EXPECT_EQ(state->blueCounter, counters[2]);
}

TEST_F(PaletteAnimation, ShiftedModeMovesGreenTwoAndBlueThreeEntries) {
  StartScene(kEffectSmooth, 1);
  // Unit steps from 0 over a wave whose byte is its index: bytes are positions.
  for (int k = 0; k < kWaveSamples; ++k) WaveTable[k] = static_cast<std::int16_t>((k % 256) * 64);
  state->redFrequency = state->greenFrequency = state->blueFrequency = 1;
  state->redPhase = state->greenPhase = state->bluePhase = 0;
  const Palette before = Entries();
  TickAt(kStart + 1);
  const Palette after = Shown();
  // 231 is the last index for which all three sources lie in the old palette, as 231 + 3 = 234.
  for (int i = 0; i <= 231; ++i) {
    ASSERT_EQ(after[i].peRed, before[i + 1].peRed) << i;
    ASSERT_EQ(after[i].peGreen, before[i + 2].peGreen) << i;
    ASSERT_EQ(after[i].peBlue, before[i + 3].peBlue) << i;
  }
  // The shift frees one red, two green and three blue places at the end. They take the next wave
  // positions from 235 on, and each counter stops one past the last it used: 236, 237 and 238.
  EXPECT_EQ(after[234].peRed, 235);
  EXPECT_EQ(after[233].peGreen, 235);
  EXPECT_EQ(after[234].peGreen, 236);
  EXPECT_EQ(after[232].peBlue, 235);
  EXPECT_EQ(after[233].peBlue, 236);
  EXPECT_EQ(after[234].peBlue, 237);
  EXPECT_EQ(state->redCounter, 236);
  EXPECT_EQ(state->greenCounter, 237);
  EXPECT_EQ(state->blueCounter, 238);
}

TEST_F(PaletteAnimation, DestroyRestoresThePreviousPaletteAndLeavesNoObject) {
  win::LOGPALETTE grey{0x300, 1, {{128, 128, 128, 0}}};
  const win::HPALETTE original = win::CreatePalette(&grey);
  // Selected before the engine starts, so that this is the palette it has to remember and give
  // back.
  win::SelectPalette(dc, original, win::FALSE);
  // Counted with the original palette already made, so an equal count later means that the engine
  // deleted its own.
  const int objectsBefore = gdi::LiveObjectCount();
  StartScene(kEffectSmooth);
  TickAt(kStart);
  EXPECT_EQ(previousPalette, original);
  EXPECT_EQ(DestroyPaletteState(state), 1);
  // Keeps TearDown from destroying the state again.
  state = nullptr;
  EXPECT_EQ(gdi::LiveObjectCount(), objectsBefore);
  EXPECT_EQ(win::SelectPalette(dc, original, win::FALSE), original);  // it was selected back
  win::DeleteObject(original);
}

TEST_F(PaletteAnimation, NoPaletteObjectMeansNoStateAndNoAnimation) {
  std::vector<win::HBRUSH> brushes;  // use up the device's objects
  // The bound ends the loop even on a device that never runs out.
  while (brushes.size() < 100000) {
    const win::HBRUSH brush = win::CreateSolidBrush(0);
    if (!brush) break;
    brushes.push_back(brush);
  }
  const int objects = gdi::LiveObjectCount();
  EXPECT_EQ(CreatePaletteState(dc), nullptr);
  // A failed creation must leave no object behind.
  EXPECT_EQ(gdi::LiveObjectCount(), objects);
  // Ticking and destroying accept the null state that a failed creation returns, so a caller need
  // not check for it.
  TickPalette(nullptr, kInterval);
  EXPECT_EQ(DestroyPaletteState(nullptr), 1);
  for (const win::HBRUSH brush : brushes) win::DeleteObject(brush);
}

TEST_F(PaletteAnimation, DeviceWithoutPaletteSupportStopsShowing) {
  StartScene(kEffectSmooth, 0, 1, 1000);
  gdi::SetPaletteSupport(dc, false);
  TickAt(kStart + 1);  // one last showing
  const Palette frozen = Shown();
  EXPECT_TRUE(SameColours(frozen, Entries()));
  const std::uint32_t changeTime = state->changeTime;
  // Steps of 50 ms exceed the 40 ms interval, so each tick is due, and the span is long enough to
  // pass a change time set for 1000 ms.
  for (std::uint32_t t = kStart + 50; t < kStart + 3000; t += 50) TickAt(t);
  EXPECT_TRUE(SameColours(Shown(), frozen));
  EXPECT_NE(state->changeTime, changeTime);  // still regenerated on schedule
}

// Advances and regenerations over `span` ms, ticking every millisecond.
std::pair<int, int> Rhythm(PaletteState* state, std::uint32_t start, std::uint32_t span) {
  int advances = 0, regenerations = 0;
  // Compares with != because start + span may wrap: 0xFFFFF000 + 6000 is 1904, and a test with <
  // would end the loop before its first round.
  for (std::uint32_t t = start; t != start + span; ++t) {
    emu::SetTicks(t);
    const std::uint32_t next = state->nextTickTime, change = state->changeTime;
    TickPalette(state, 40);
    // A stored time moves only when its event happens, so each change counts as one.
    advances += state->nextTickTime != next;
    regenerations += state->changeTime != change;
  }
  return {advances, regenerations};
}

TEST_F(PaletteAnimation, TimesAcrossTheWrapKeepTheRhythm) {
  StartScene(kEffectSmooth, 0, 1, 1000);
  const auto far = Rhythm(state, kStart, 6000);
  Restart(0xFFFFF000u);
  StartScene(kEffectSmooth, 0, 1, 1000);
  EXPECT_EQ(Rhythm(state, 0xFFFFF000u, 6000), far);
  // 146 * 41 = 5986 is the last advance inside the 6000 ms, and the one at 0 makes 147.
  EXPECT_EQ(far.first, 147);  // at the start, then every 41 ms: strictly after the interval
  EXPECT_GE(far.second, 4);
}

TEST(TickHasPassed, StrictlyLaterWithinHalfTheRange) {
  struct Case {
    std::uint32_t now, stored;
    bool passed;
  };
  // The difference is judged modulo 2^32: 5 is 21 past 0xFFFFFFF0 and so later. A lead of
  // 0x7FFFFFFF still counts as passed, while 0x80000000, half the range, no longer does.
  const Case cases[] = {{101, 100, true},       {100, 100, false},       {99, 100, false},
                        {5, 0xFFFFFFF0u, true}, {0xFFFFFFF0u, 5, false}, {0x80000000u, 1, true},
                        {0x80000000u, 0, false}};
  for (const Case& c : cases) EXPECT_EQ(TickHasPassed(c.now, c.stored), c.passed) << c.now << " " << c.stored;
}

}  // namespace
