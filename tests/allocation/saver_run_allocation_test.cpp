// Once the saver runs, neither a scene step nor a frame allocates: hours of
// running must not fragment the heap or grow the process.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/allocation_count.h"
#include "tests/support/host_saver_fixture.h"

using namespace win;

namespace {

struct Settings {
  const char* name;
  const char* vertices;
  const char* type;
  const char* effect;
  const char* shifted;
};

void WriteSettings(const Settings& s) {
  const char* section = "Screen Saver.Quellix";
  WritePrivateProfileStringA(section, "Vertices", s.vertices, "control.ini");
  WritePrivateProfileStringA(section, "Type", s.type, "control.ini");
  WritePrivateProfileStringA(section, "Effect", s.effect, "control.ini");
  WritePrivateProfileStringA(section, "Shifted", s.shifted, "control.ini");
}

struct Stretch {
  long allocations = -1;
  int presentations = 0;
  std::uint64_t paletteChanges = 0;
};

// Runs the full-screen saver; after a second and a half to settle in, counts
// over three virtual minutes: a scene change, palette rotations,
// regenerations and cross-fades, thousands of steps and frames.
Stretch MeasureRun() {
  constexpr int kSettleTurns = 100, kCountedTurns = 12000;  // a timer message, 15.625 ms, each
  Stretch stretch;
  long startAllocations = 0;
  int startPresentations = 0;
  std::uint64_t startPalette = 0;
  LoopScript script([&](int turn) {
    if (turn == kSettleTurns) {
      startPresentations = emu::PresentationCount();
      startPalette = gdi::PaletteGeneration();
      startAllocations = AllocationCount();
    }
    if (turn < kSettleTurns + kCountedTurns) return true;
    stretch.allocations = AllocationCount() - startAllocations;
    stretch.presentations = emu::PresentationCount() - startPresentations;
    stretch.paletteChanges = gdi::PaletteGeneration() - startPalette;
    emu::InjectKey(VK_SPACE);
    return false;
  });
  EXPECT_EQ(RunSaver(nullptr), 0);
  return stretch;
}

}  // namespace

TEST(SaverRunAllocation, NoStepAndNoFrameAllocates) {
  const Settings cases[] = {
      {"defaults", "3", "2", "4", "0"},
      {"20 vertices, black edges, shifted", "20", "1", "2", "1"},
      {"bugify, no mirroring", "12", "0", "0", "0"},
  };
  for (const Settings& settings : cases) {
    SCOPED_TRACE(settings.name);
    StartNewSaverProcess();
    emu::SetScreenSize(160, 120);  // small: the sanitizer build runs this too
    WriteSettings(settings);
    const Stretch stretch = MeasureRun();
    EXPECT_EQ(stretch.allocations, 0);
    EXPECT_GT(stretch.presentations, 5000) << "frames were shown";
    EXPECT_GT(stretch.paletteChanges, 2000u) << "the palette moved";
    emu::UseRealClock();
  }
}
