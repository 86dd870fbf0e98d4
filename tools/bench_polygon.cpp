// How fast Polygon fills at full-screen size, beside memset of as many bytes
// in one piece. The large polygon is all long spans; the random ones show
// what the spans' ends and the edges cost.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi/device.h"
#include "tools/bench_support/ratios.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

struct Screen {
  gdi::Surface surface;
  win::HDC dc;

  Screen() {
    gdi::ResizeSurface(surface, kWidth, kHeight);
    dc = gdi::CreateSurfaceDC(&surface, {0, 0}, {0, 0, kWidth, kHeight});
  }
  ~Screen() { gdi::DeleteSurfaceDC(dc); }
};

struct Shape {
  std::string name;
  std::vector<win::POINT> points;
};

std::vector<win::POINT> RandomPolygon(int count) {
  std::mt19937 random(7);
  std::vector<win::POINT> points;
  for (int i = 0; i < count; ++i) points.push_back({win::LONG(random() % 1921), win::LONG(random() % 1081)});
  return points;
}

std::vector<Shape> Shapes() {
  return {{"large_triangle", {{0, 0}, {kWidth, 0}, {0, kHeight}}},
          {"random_triangle", RandomPolygon(3)},
          {"random_99_vertices", RandomPolygon(99)}};
}

// Counts the pixels one fill covers, to report pixels per second.
std::int64_t FilledPixels(const std::vector<win::POINT>& points) {
  Screen screen;
  win::SelectObject(screen.dc, win::GetStockObject(win::WHITE_BRUSH));
  win::SelectObject(screen.dc, win::GetStockObject(win::NULL_PEN));
  win::Polygon(screen.dc, points.data(), int(points.size()));
  std::int64_t filled = 0;
  for (std::uint8_t p : gdi::Pixels(screen.surface)) filled += p != 0;
  return filled;
}

void PolygonFill(benchmark::State& state, const Shape* shape, std::int64_t filled) {
  Screen screen;
  win::SelectObject(screen.dc, win::GetStockObject(win::WHITE_BRUSH));
  win::SelectObject(screen.dc, win::GetStockObject(win::NULL_PEN));
  for (auto _ : state) {
    win::Polygon(screen.dc, shape->points.data(), int(shape->points.size()));
    benchmark::DoNotOptimize(gdi::Pixels(screen.surface).data());  // resolved, as a presentation does
  }
  state.SetItemsProcessed(std::int64_t(state.iterations()) * filled);
}

void PolygonWithOutline(benchmark::State& state, const Shape* shape) {
  Screen screen;
  win::SelectObject(screen.dc, win::GetStockObject(win::BLACK_PEN));
  for (auto _ : state) {
    win::Polygon(screen.dc, shape->points.data(), int(shape->points.size()));
    benchmark::DoNotOptimize(gdi::Pixels(screen.surface).data());  // resolved, as a presentation does
  }
}

// The floor: one memset of as many bytes as the polygon fills.
void MemsetSameBytes(benchmark::State& state, std::int64_t filled) {
  Screen screen;
  for (auto _ : state) {
    std::memset(gdi::DrawPixels(screen.surface).data(), 1, std::size_t(filled));
    benchmark::DoNotOptimize(gdi::Pixels(screen.surface).data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(std::int64_t(state.iterations()) * filled);
}

}  // namespace

int main(int argc, char** argv) {
  gdi::ResetDevice();
  static const std::vector<Shape> shapes = Shapes();
  std::vector<bench::Ratio> ratios;
  for (const Shape& shape : shapes) {
    const std::int64_t filled = FilledPixels(shape.points);
    const std::string fill = "PolygonFill/" + shape.name, memset = "MemsetSameBytes/" + shape.name;
    benchmark::RegisterBenchmark(fill.c_str(), PolygonFill, &shape, filled);
    benchmark::RegisterBenchmark(("PolygonWithOutline/" + shape.name).c_str(), PolygonWithOutline, &shape);
    benchmark::RegisterBenchmark(memset.c_str(), MemsetSameBytes, filled);
    ratios.push_back(
        {"polygon fill vs memset, " + shape.name, fill, memset, shape.name == "large_triangle" ? 0.5 : 0});
  }
  return bench::RunWithRatios(argc, argv, ratios);
}
