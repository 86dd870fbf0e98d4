// Whole timer messages of the scene (five steps each) at full-screen size,
// resolved once after each message, as a presentation reads the surface,
// beside the same messages drawn call by call as they come. Each iteration
// runs the same messages from the same start.
//
//   bench_scene [Google Benchmark options]   e.g. --benchmark_filter=3840
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/device.h"
#include "scene/scene.h"
#include "tools/bench_support/ratios.h"
#include "tools/bench_support/scene_screen.h"

namespace {

constexpr int kStepsPerMessage = 5;
constexpr int kMessagesPerIteration = 64;  // a second of the saver

struct Size {
  int width, height;
  std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

struct Case {
  bench::SceneSettings config;
  Size size;
  bool keep;  // resolved once a message, else drawn at once
};

gdi::Surface screen;

void TimerMessages(benchmark::State& state, Case c) {
  bench::StartScene(screen, c.size.width, c.size.height, c.config);
  gdi::KeepDrawing(screen, c.keep);
  const SceneState start = sceneState;
  const std::uint64_t written = gdi::PixelsWritten(screen);
  for (auto _ : state) {
    sceneState = start;
    for (int message = 0; message < kMessagesPerIteration; ++message) {
      for (int step = 0; step < kStepsPerMessage; ++step) StepScene();
      benchmark::DoNotOptimize(gdi::Pixels(screen).data());
    }
  }
  state.SetItemsProcessed(std::int64_t(state.iterations()) * kMessagesPerIteration);
  state.counters["pixels written/message"] =
      double(gdi::PixelsWritten(screen) - written) / double(state.iterations() * kMessagesPerIteration);
  bench::EndScene();
}

}  // namespace

int main(int argc, char** argv) {
  gdi::ResetDevice();
  const bench::SceneSettings configs[] = {bench::kDefaults, bench::kHeaviest};
  const Size sizes[] = {{1920, 1080}, {3840, 2160}};
  std::vector<bench::Ratio> ratios;
  for (const Size& size : sizes) {
    for (const bench::SceneSettings& config : configs) {
      const std::string suffix = std::string("/") + config.name + "/" + size.Name();
      const std::string resolved = "TimerMessagesResolved" + suffix,
                        direct = "TimerMessagesDrawnAtOnce" + suffix;
      benchmark::RegisterBenchmark(resolved.c_str(), TimerMessages, Case{config, size, true})
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(direct.c_str(), TimerMessages, Case{config, size, false})
          ->Unit(benchmark::kMillisecond);
      // The defaults' five mirrored triangles a message overlap almost whole;
      // the heaviest's polygons cross themselves all over the screen.
      ratios.push_back({std::string("timer messages resolved once vs drawn at once (") + config.name + ", " +
                            size.Name() + ")",
                        resolved, direct, config.vertices == 3 ? 3.0 : 2.0});
    }
  }
  return bench::RunWithRatios(argc, argv, ratios);
}
