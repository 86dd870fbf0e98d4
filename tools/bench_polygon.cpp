// How fast Polygon fills at full-screen size, beside memset of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/gdi/device.h"

namespace {

struct Screen {
  gdi::Surface surface;
  win::HDC dc;

  Screen() {
    surface.width = 1920;
    surface.height = 1080;
    surface.pixels.resize(std::size_t(surface.width) * surface.height);
    dc = gdi::CreateSurfaceDC(&surface, {0, 0}, {0, 0, surface.width, surface.height});
  }
  ~Screen() { gdi::DeleteSurfaceDC(dc); }
};

std::vector<win::POINT> RandomPolygon(int count) {
  std::mt19937 random(7);
  std::vector<win::POINT> points;
  for (int i = 0; i < count; ++i) points.push_back({win::LONG(random() % 1921), win::LONG(random() % 1081)});
  return points;
}

// Counts the pixels one fill covers, to report pixels per second.
std::int64_t FilledPixels(Screen& screen, const std::vector<win::POINT>& points) {
  screen.surface.pixels.assign(screen.surface.pixels.size(), 0);
  win::SelectObject(screen.dc, win::GetStockObject(win::WHITE_BRUSH));
  win::SelectObject(screen.dc, win::GetStockObject(win::NULL_PEN));
  win::Polygon(screen.dc, points.data(), int(points.size()));
  std::int64_t filled = 0;
  for (std::uint8_t p : screen.surface.pixels) filled += p != 0;
  return filled;
}

void BM_PolygonFill(benchmark::State& state) {
  Screen screen;
  const std::vector<win::POINT> points = RandomPolygon(int(state.range(0)));
  const std::int64_t filled = FilledPixels(screen, points);
  for (auto _ : state) {
    win::Polygon(screen.dc, points.data(), int(points.size()));
    benchmark::DoNotOptimize(screen.surface.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * filled);
  state.counters["filled"] = double(filled);
}
BENCHMARK(BM_PolygonFill)->Arg(3)->Arg(99);

void BM_PolygonWithOutline(benchmark::State& state) {
  Screen screen;
  const std::vector<win::POINT> points = RandomPolygon(int(state.range(0)));
  win::SelectObject(screen.dc, win::GetStockObject(win::BLACK_PEN));
  for (auto _ : state) {
    win::Polygon(screen.dc, points.data(), int(points.size()));
    benchmark::DoNotOptimize(screen.surface.pixels.data());
  }
}
BENCHMARK(BM_PolygonWithOutline)->Arg(3)->Arg(99);

// The floor: one memset of as many bytes as the triangle fills.
void BM_MemsetOfTheTrianglesBytes(benchmark::State& state) {
  Screen screen;
  const std::int64_t filled = FilledPixels(screen, RandomPolygon(3));
  for (auto _ : state) {
    std::memset(screen.surface.pixels.data(), 1, std::size_t(filled));
    benchmark::DoNotOptimize(screen.surface.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * filled);
}
BENCHMARK(BM_MemsetOfTheTrianglesBytes);

}  // namespace
