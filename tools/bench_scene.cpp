// How fast a scene step fills at full-screen size, beside memset of as many
// bytes. Each iteration runs the same cycle of steps from the same start, so
// the pixels it fills are counted once beforehand: per Polygon call, the
// pixels that call covers on its own (fill and outline).
//
//   bench_scene [Google Benchmark options]   e.g. --benchmark_filter=99
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/emu/testing.h"
#include "platform/gdi/device.h"
#include "platform/win32.h"
#include "random/random.h"
#include "scene/scene.h"
#include "settings/settings_store.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kCycleSteps = 256;

struct Config {
  const char* name;
  std::int32_t vertices;
  std::int32_t type;
};

gdi::Surface screen;

void EndScene() {
  if (paletteReady != 0 && sceneState.scenePalette != nullptr) DestroyPaletteState(sceneState.scenePalette);
  paletteReady = 0;
  if (sceneDC != nullptr) gdi::DeleteSurfaceDC(sceneDC);
  sceneDC = nullptr;
}

// The clock stands still: the palette costs one comparison per step, as it
// does between its advances, and the scene never ends.
void StartScene(const Config& config) {
  EndScene();
  emu::UseVirtualClock(1);
  screen.width = kWidth;
  screen.height = kHeight;
  screen.pixels.assign(std::size_t(kWidth) * kHeight, 0);
  sceneDC = gdi::CreateSurfaceDC(&screen, win::POINT{0, 0}, win::RECT{0, 0, kWidth, kHeight});
  saverSettings = {kWidth, kHeight, config.vertices, 18, 4, config.type};
  Effect = 4;
  Tweak = 3;
  Shifted = 0;
  SeedRandom(1);
  RestartScene();
}

// Pixels one Polygon call covers, drawn alone in white on black.
std::int64_t Covered(win::HDC dc, gdi::Surface& scratch, const win::POINT* points, int count) {
  std::fill(scratch.pixels.begin(), scratch.pixels.end(), 0);
  win::Polygon(dc, points, count);
  return std::count_if(scratch.pixels.begin(), scratch.pixels.end(), [](std::uint8_t p) { return p != 0; });
}

// The calls of one step: the polygon, then with mirroring its copies in
// the order the step makes them.
std::int64_t CoveredByStep(win::HDC dc, gdi::Surface& scratch) {
  const int count = sceneState.vertexCount;
  std::vector<win::POINT> points(sceneState.points, sceneState.points + count);
  std::int64_t pixels = Covered(dc, scratch, points.data(), count);
  if (sceneState.mirrored == 0) return pixels;
  for (int flip = 0; flip < 3; ++flip) {
    for (win::POINT& p : points) {
      if (flip == 1) {
        p.y = kHeight - p.y;
      } else {
        p.x = kWidth - p.x;
      }
    }
    pixels += Covered(dc, scratch, points.data(), count);
  }
  return pixels;
}

std::int64_t PixelsPerCycle(const Config& config) {
  StartScene(config);
  gdi::Surface scratch{kWidth, kHeight, std::vector<std::uint8_t>(std::size_t(kWidth) * kHeight), 0};
  const win::HDC dc = gdi::CreateSurfaceDC(&scratch, win::POINT{0, 0}, win::RECT{0, 0, kWidth, kHeight});
  const win::HGDIOBJ pen = win::SelectObject(dc, win::GetStockObject(win::WHITE_PEN));
  const win::HGDIOBJ brush = win::SelectObject(dc, win::GetStockObject(win::WHITE_BRUSH));
  std::int64_t pixels = 0;
  for (int step = 0; step < kCycleSteps; ++step) {
    pixels += CoveredByStep(dc, scratch);
    StepScene();
  }
  win::SelectObject(dc, pen);
  win::SelectObject(dc, brush);
  gdi::DeleteSurfaceDC(dc);
  EndScene();
  return pixels;
}

void ReportPixels(benchmark::State& state, std::int64_t pixelsPerIteration) {
  const auto pixels = double(pixelsPerIteration) * double(state.iterations());
  state.counters["pixels/s"] = benchmark::Counter(pixels, benchmark::Counter::kIsRate);
  state.SetBytesProcessed(std::int64_t(pixels));  // one byte per pixel
}

void StepCycle(benchmark::State& state, Config config, std::int64_t pixelsPerCycle) {
  StartScene(config);
  const SceneState start = sceneState;
  for (auto _ : state) {
    sceneState = start;
    for (int step = 0; step < kCycleSteps; ++step) StepScene();
    benchmark::DoNotOptimize(screen.pixels.data());
  }
  ReportPixels(state, pixelsPerCycle);
  EndScene();
}

// The same bytes as the cycle fills, written frame by frame.
void MemsetSameBytes(benchmark::State& state, std::int64_t pixelsPerCycle) {
  std::vector<std::uint8_t> frame(std::size_t(kWidth) * kHeight);
  int value = 0;
  for (auto _ : state) {
    for (std::int64_t left = pixelsPerCycle; left > 0; left -= std::int64_t(frame.size())) {
      std::memset(frame.data(), ++value & 0xFF, std::size_t(std::min<std::int64_t>(left, frame.size())));
    }
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
  ReportPixels(state, pixelsPerCycle);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  gdi::ResetDevice();
  const Config configs[] = {{"defaults", 3, 2}, {"99_vertices_mirrored", 99, 2}};
  for (const Config& config : configs) {
    const std::int64_t pixels = PixelsPerCycle(config);
    const std::string suffix = std::string("/") + config.name;
    benchmark::RegisterBenchmark(("StepScene" + suffix).c_str(), StepCycle, config, pixels)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("MemsetSameBytes" + suffix).c_str(), MemsetSameBytes, pixels)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
