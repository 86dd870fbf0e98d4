// Long runs in virtual time through the renderer's run driver: the full-screen
// saver at 320 x 240 for every Effect and Type, for a whole day, and across
// the 32-bit tick-count wrap. Memory and GDI objects stay flat, the palette
// never stands still, and scenes and palettes are replaced at their rhythm:
// no freeze, no storm.
//
// The timer is coarser than the platform's 15.625 ms, so that a day costs
// seconds: every timer message still advances the palette once (its interval
// is 30 to 59 ms) and runs five steps. The two day-long runs tick once a
// second, the grid of every Effect and Type runs 12 minutes (seven scenes,
// some 240 palettes) and the wrap an hour around it, at 100 ms. The
// sanitizer build runs a twelfth of each (QUELLIX_SOAK_DIVISOR).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "palette/palette_state.h"
#include "platform/emu/testing.h"
#include "scene/scene.h"
#include "tests/soak/heap_in_use.h"
#include "tests/support/host_saver_fixture.h"
#include "tests/support/temp_home.h"
#include "tools/quellix-render/saver_run.h"

#ifndef QUELLIX_SOAK_DIVISOR
#define QUELLIX_SOAK_DIVISOR 1
#endif

namespace {

constexpr std::uint32_t kMinuteMs = 60 * 1000;
constexpr std::uint32_t kHourMs = 60 * kMinuteMs;
constexpr std::uint32_t kSceneMs = 100000;
constexpr std::uint32_t kPaletteMs = 3000;  // the default palette duration
constexpr std::size_t kHeapSlackBytes = 64 * 1024;

struct SoakCase {
  std::string name;
  int effect;
  int type;
  std::uint32_t startTick;
  std::uint32_t runMs;
  std::uint32_t periodMs;
};

// What a run showed, sampled after every timer message.
class SoakRecord {
 public:
  // The heap is measured from a quarter into the run, once every kind of
  // block the run uses has been made.
  SoakRecord(std::uint32_t periodMs, std::uint32_t runMs)
      : periodMs_(periodMs), warmUpMs_(runMs / 4000 * 1000) {}

  void AfterTimer(std::uint32_t elapsedMs) {
    const PaletteState* palette = sceneState.scenePalette;
    ASSERT_NE(palette, nullptr);
    if (sceneState.sceneEnd != sceneEnd_) ++restarts;
    if (palette->changeTime != changeTime_) ++syntheses;
    sceneEnd_ = sceneState.sceneEnd;
    changeTime_ = palette->changeTime;
    const int objects = gdi::LiveObjectCount();
    if (elapsedMs == periodMs_) fewestObjects = mostObjects = objects;
    fewestObjects = std::min(fewestObjects, objects);
    mostObjects = std::max(mostObjects, objects);
    if (elapsedMs % 1000 == 0) SampleColors();
    if (elapsedMs == warmUpMs_) heapAfterWarmUp = HeapBytesInUse();
    if (elapsedMs > warmUpMs_) mostHeap = std::max(mostHeap, HeapBytesInUse());
  }

  int restarts = -1;  // the first set-up is no restart
  int syntheses = -1;
  int fewestObjects = 0, mostObjects = 0;
  int secondsWithoutColorChange = 0;
  std::size_t heapAfterWarmUp = 0, mostHeap = 0;

 private:
  // The screen's colours, once a virtual second.
  void SampleColors() {
    std::array<gdi::Rgb, 256> colors;
    std::copy_n(gdi::SystemPalette(), colors.size(), colors.begin());
    auto same = [](const gdi::Rgb& a, const gdi::Rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    if (std::equal(colors.begin(), colors.end(), lastColors_.begin(), same)) ++secondsWithoutColorChange;
    lastColors_ = colors;
  }

  std::uint32_t periodMs_, warmUpMs_;
  std::uint32_t sceneEnd_ = 0, changeTime_ = 0;
  std::array<gdi::Rgb, 256> lastColors_{};
};

class SaverSoak : public testing::TestWithParam<SoakCase> {};

TEST_P(SaverSoak, StaysFlatAndKeepsItsRhythm) {
  const SoakCase& soak = GetParam();
  const std::uint32_t runMs = soak.runMs / QUELLIX_SOAK_DIVISOR;
  TempHome home;
  TempHome::Write(home.home() / "control.ini",
                  "[Screen Saver.Quellix]\nEffect=" + std::to_string(soak.effect) +
                      "\nType=" + std::to_string(soak.type) + "\n");
  StartNewSaverProcess(soak.startTick);
  RenderOptions options;
  options.width = 320;
  options.height = 240;
  options.startTick = soak.startTick;
  options.timerPeriodUs = soak.periodMs * 1000;
  options.timerMessages = runMs / soak.periodMs;
  SoakRecord record(soak.periodMs, runMs);
  TimerCallbacks callbacks{[](std::uint32_t) { return true; },
                           [&](std::uint32_t, std::uint32_t elapsedMs) {
                             record.AfterTimer(elapsedMs);
                             return !testing::Test::HasFatalFailure();
                           }};
  const SaverRunResult run = RunSaverHeadless(options, callbacks);
  emu::UseRealClock();

  ASSERT_EQ(run.timerMessages, options.timerMessages);
  EXPECT_EQ(run.entryResult, 0);
  EXPECT_EQ(record.fewestObjects, record.mostObjects) << "GDI objects came and went";
  EXPECT_LE(record.mostHeap, record.heapAfterWarmUp + kHeapSlackBytes) << "the heap grew";
  EXPECT_EQ(record.secondsWithoutColorChange, 0) << "the palette stood still";
  // A scene lasts 100 s and ends at the first step after that; a palette
  // lasts its duration up to the next timer message, and a scene's start
  // brings a new one too.
  EXPECT_GE(record.restarts, int(runMs / (kSceneMs + soak.periodMs)) - 1);
  EXPECT_LE(record.restarts, int(runMs / kSceneMs));
  EXPECT_GE(record.syntheses, int(runMs / (kPaletteMs + soak.periodMs)) - 1);
  EXPECT_LE(record.syntheses, int(runMs / kPaletteMs) + record.restarts + 1);
}

std::vector<SoakCase> SoakCases() {
  std::vector<SoakCase> cases = {
      {"DefaultsForADay", 4, 2, 5000, 24 * kHourMs, 1000},
      {"BugifyInTheRandomModeForADay", 0, 4, 5000, 24 * kHourMs, 1000},
      {"AnHourAcrossTheTickCountWrap", 4, 2, 0xFFFFFFFFu - kHourMs / 2, kHourMs, 100},
  };
  static const char* const kEffects[] = {"Bugify", "Striped", "Smooth", "Course", "Random"};
  for (int effect = 0; effect < 5; ++effect)
    for (int type = 0; type < 5; ++type)
      cases.push_back({std::string(kEffects[effect]) + "Type" + std::to_string(type), effect, type,
                       5000u + 7919u * std::uint32_t(effect * 5 + type), 12 * kMinuteMs, 100});
  return cases;
}

void PrintTo(const SoakCase& soak, std::ostream* out) { *out << soak.name; }

INSTANTIATE_TEST_SUITE_P(Soak, SaverSoak, testing::ValuesIn(SoakCases()),
                         [](const testing::TestParamInfo<SoakCase>& info) { return info.param.name; });

}  // namespace
