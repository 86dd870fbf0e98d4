// How fast a full-screen indexed surface turns into display pixels, beside a
// plain copy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/gdi/device.h"

namespace {

gdi::Surface FullHdSurface() {
  gdi::Surface s;
  s.width = 1920;
  s.height = 1080;
  s.pixels.resize(std::size_t(s.width) * s.height);
  for (std::size_t i = 0; i < s.pixels.size(); ++i) s.pixels[i] = std::uint8_t(i * 7 + i / 1920);
  return s;
}

void Report(benchmark::State& state, const gdi::Surface& s) {
  state.SetItemsProcessed(state.iterations() * std::int64_t(s.pixels.size()));
  state.counters["pixels"] = double(s.pixels.size());
}

void BM_SurfaceToRgb(benchmark::State& state) {
  const gdi::Surface s = FullHdSurface();
  std::vector<gdi::Rgb> out;
  for (auto _ : state) {
    gdi::SurfaceToRgb(s, out);
    benchmark::DoNotOptimize(out.data());
  }
  Report(state, s);
}
BENCHMARK(BM_SurfaceToRgb);

void BM_SurfaceToPacked(benchmark::State& state) {
  const gdi::Surface s = FullHdSurface();
  std::uint32_t table[256];
  gdi::PackSystemPalette({0xFF0000, 0x00FF00, 0x0000FF}, table);
  std::vector<std::uint32_t> out(s.pixels.size());
  for (auto _ : state) {
    gdi::SurfaceToPacked(s, table, out.data());
    benchmark::DoNotOptimize(out.data());
  }
  Report(state, s);
}
BENCHMARK(BM_SurfaceToPacked);

// The floor: copying the packed pixels' bytes without any lookup.
void BM_MemcpyOfThePackedBytes(benchmark::State& state) {
  const gdi::Surface s = FullHdSurface();
  std::vector<std::uint32_t> in(s.pixels.size()), out(s.pixels.size());
  for (auto _ : state) {
    std::memcpy(out.data(), in.data(), in.size() * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(out.data());
  }
  Report(state, s);
}
BENCHMARK(BM_MemcpyOfThePackedBytes);

}  // namespace
