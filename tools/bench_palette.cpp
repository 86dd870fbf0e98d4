// What the palette engine costs: one advance of TickPalette (a rotation, a
// Shifted rotation, a cross-fade blend, and the tick that finds its interval
// not yet over), and NewPalette for every colour effect.
//
//   bench_palette [Google Benchmark options]
#include <benchmark/benchmark.h>

#include <limits>

#include "palette/palette_state.h"
#include "platform/emu/testing.h"
#include "platform/gdi/device.h"
#include "random/random.h"

namespace {

constexpr std::uint32_t kIntervalMs = 45;

// A palette state in a DC of its own, on a virtual clock, that never
// regenerates by itself.
class Palette {
 public:
  Palette() {
    gdi::ResetDevice();
    emu::UseVirtualClock(1);
    SeedRandom(1);
    gdi::ResizeSurface(surface_, 1, 1);
    dc_ = gdi::CreateSurfaceDC(&surface_, {0, 0}, {0, 0, 1, 1});
    state_ = CreatePaletteState(dc_);
    state_->durationMs = std::numeric_limits<std::int32_t>::max();
    SetFrequencyRange(state_, 19);
    ChooseEffect(state_, kEffectSmooth);
    NewPalette(state_);
    TickPalette(state_, kIntervalMs);  // the first tick advances at once
  }
  ~Palette() {
    DestroyPaletteState(state_);
    gdi::DeleteSurfaceDC(dc_);
  }
  PaletteState* operator->() const { return state_; }
  PaletteState* get() const { return state_; }

 private:
  gdi::Surface surface_;
  win::HDC dc_;
  PaletteState* state_;
};

void AdvanceEveryTime(benchmark::State& state, Palette& palette) {
  for (auto _ : state) {
    emu::AdvanceTicks(kIntervalMs);
    TickPalette(palette.get(), kIntervalMs);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_TickPaletteRotation(benchmark::State& state) {
  Palette palette;
  palette->shifted = 0;
  AdvanceEveryTime(state, palette);
}
BENCHMARK(BM_TickPaletteRotation);

void BM_TickPaletteShiftedRotation(benchmark::State& state) {
  Palette palette;
  palette->shifted = 1;
  AdvanceEveryTime(state, palette);
}
BENCHMARK(BM_TickPaletteShiftedRotation);

// Each advance blends once; the fade is kept from ending.
void BM_TickPaletteCrossFade(benchmark::State& state) {
  Palette palette;
  palette->fading = 1;
  palette->fadeStep = 0;
  palette->fadePosition = 128;
  AdvanceEveryTime(state, palette);
}
BENCHMARK(BM_TickPaletteCrossFade);

// What most steps pay: the interval has not passed yet.
void BM_TickPaletteNotDue(benchmark::State& state) {
  Palette palette;
  for (auto _ : state) TickPalette(palette.get(), kIntervalMs);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TickPaletteNotDue);

void BM_NewPalette(benchmark::State& state) {
  Palette palette;
  ChooseEffect(palette.get(), std::int32_t(state.range(0)));
  for (auto _ : state) NewPalette(palette.get());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NewPalette)
    ->ArgName("effect")
    ->Arg(kEffectBugify)
    ->Arg(kEffectStriped)
    ->Arg(kEffectSmooth)
    ->Arg(kEffectCourse)
    ->Arg(kEffectRandom);

}  // namespace

BENCHMARK_MAIN();
