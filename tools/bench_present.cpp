// How fast an indexed surface turns into 32-bit display pixels through the
// 256-entry palette, side by side with SDL2's blit of an 8-bit paletted
// surface to XRGB8888 and with memcpy of the output's bytes (the memory's
// limit), at 1920 x 1080 and 3840 x 2160.
//
// The surface is what the saver shows after a while; a surface of random
// indices (no two neighbours alike) is measured too, as the worst case.
//
//   bench_present [Google Benchmark options]
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi/device.h"
#include "tools/bench_support/ratios.h"
#include "tools/bench_support/scene_screen.h"

namespace {

constexpr int kSaverSteps = 3000;
constexpr int kStepsAFrame = 10;  // two timer messages: a thirtieth of a second

struct Size {
  int width, height;
  std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};
constexpr Size kSizes[] = {{1920, 1080}, {3840, 2160}};

gdi::Surface NoisePicture(Size size) {
  gdi::Surface s;
  gdi::ResizeSurface(s, size.width, size.height);
  std::mt19937 random(1);
  for (std::uint8_t& p : gdi::DrawPixels(s)) p = std::uint8_t(random());
  return s;
}

// A palette of 256 distinct colours, as the saver's system palette has.
std::vector<gdi::Rgb> Colours() {
  std::vector<gdi::Rgb> colours(256);
  for (int i = 0; i < 256; ++i) colours[i] = {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7)};
  return colours;
}

void CountPixels(benchmark::State& state, gdi::Surface& s) {
  state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(s.width) * s.height);
}

void PackIndices(benchmark::State& state, gdi::Surface* s) {
  std::uint32_t table[256];
  const std::vector<gdi::Rgb> colours = Colours();
  for (int i = 0; i < 256; ++i) table[i] = colours[i].r << 16 | colours[i].g << 8 | colours[i].b;
  std::vector<std::uint32_t> out(std::size_t(s->width) * std::size_t(s->height));
  for (auto _ : state) {
    gdi::SurfaceToPacked(*s, table, out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  CountPixels(state, *s);
}

// SDL's own way: an INDEX8 surface with its palette blitted to XRGB8888.
void Sdl2Blit(benchmark::State& state, gdi::Surface* s) {
  SDL_Surface* in = SDL_CreateRGBSurfaceWithFormat(0, s->width, s->height, 8, SDL_PIXELFORMAT_INDEX8);
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, s->width, s->height, 32, SDL_PIXELFORMAT_XRGB8888);
  if (in == nullptr || out == nullptr) return state.SkipWithError(SDL_GetError());
  std::vector<SDL_Color> colours;
  for (const gdi::Rgb& c : Colours()) colours.push_back({c.r, c.g, c.b, 255});
  SDL_SetPaletteColors(in->format->palette, colours.data(), 0, 256);
  for (int y = 0; y < s->height; ++y) {
    std::memcpy(static_cast<std::uint8_t*>(in->pixels) + std::size_t(y) * in->pitch,
                gdi::Pixels(*s).data() + std::size_t(y) * s->width, std::size_t(s->width));
  }
  for (auto _ : state) {
    if (SDL_BlitSurface(in, nullptr, out, nullptr) != 0) return state.SkipWithError(SDL_GetError());
    benchmark::DoNotOptimize(out->pixels);
    benchmark::ClobberMemory();
  }
  SDL_FreeSurface(in);
  SDL_FreeSurface(out);
  CountPixels(state, *s);
}

// A frame of the drawing alone: what the last two timer messages of the
// defaults marked (ten steps), converted span by span as the presenters do,
// or each band of marked rows converted whole. Pixels converted a second.
void PackMarked(benchmark::State& state, gdi::Surface* s, bool wholeRows) {
  std::uint32_t table[256];
  for (int i = 0; i < 256; ++i) table[i] = std::uint32_t(i) * 0x010203u;
  const std::size_t width = std::size_t(s->width);
  std::vector<std::uint32_t> out(width * std::size_t(s->height));
  const std::uint8_t* pixels = gdi::Pixels(*s).data();
  const gdi::SurfaceMarks& marks = gdi::Marks(*s);
  std::int64_t converted = 0;
  for (auto _ : state) {
    gdi::WalkMarkedSpans(
        marks, {0, 0, s->width, s->height}, false,
        [&](int y, int left, int right) {
          if (wholeRows) return;
          const std::size_t at = std::size_t(y) * width + std::size_t(left);
          gdi::PackIndices(pixels + at, std::size_t(right - left), table, out.data() + at);
          converted += right - left;
        },
        [&](const win::RECT& band) {
          if (!wholeRows) return;
          const std::size_t at = std::size_t(band.top) * width, count = std::size_t(band.bottom - band.top) * width;
          gdi::PackIndices(pixels + at, count, table, out.data() + at);
          converted += std::int64_t(count);
        });
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(converted);
}
void PackMarkedSpans(benchmark::State& state, gdi::Surface* s) { PackMarked(state, s, false); }
void PackMarkedRowsWhole(benchmark::State& state, gdi::Surface* s) { PackMarked(state, s, true); }

// The floor: copying the output's bytes without any lookup.
void MemcpyOfTheOutput(benchmark::State& state, gdi::Surface* s) {
  const std::size_t count = std::size_t(s->width) * std::size_t(s->height);
  std::vector<std::uint32_t> in(count, 0x123456), out(count);
  for (auto _ : state) {
    std::memcpy(out.data(), in.data(), in.size() * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  CountPixels(state, *s);
}

void Register(const std::string& name, void (*run)(benchmark::State&, gdi::Surface*), gdi::Surface* s) {
  benchmark::RegisterBenchmark(name.c_str(), run, s)->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");  // no window: only surfaces and blits
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  gdi::ResetDevice();
  std::vector<gdi::Surface> pictures;
  pictures.reserve(3 * std::size(kSizes));
  std::vector<bench::Ratio> ratios;
  for (Size size : kSizes) {
    const std::string saver = "/saver_picture/" + size.Name(), noise = "/random_indices/" + size.Name();
    pictures.push_back(bench::SaverPicture(size.width, size.height, kSaverSteps));
    Register("PackIndices" + saver, PackIndices, &pictures.back());
    Register("Sdl2Blit" + saver, Sdl2Blit, &pictures.back());
    Register("MemcpyOfTheOutput/" + size.Name(), MemcpyOfTheOutput, &pictures.back());
    pictures.push_back(bench::MarkedSaverPicture(size.width, size.height, kSaverSteps, kStepsAFrame));
    const std::string drawing = "/drawing_alone/" + size.Name();
    Register("PackMarkedSpans" + drawing, PackMarkedSpans, &pictures.back());
    Register("PackMarkedRowsWhole" + drawing, PackMarkedRowsWhole, &pictures.back());
    ratios.push_back({"marked spans vs their rows whole, a pixel, drawing alone " + size.Name(),
                      "PackMarkedSpans" + drawing, "PackMarkedRowsWhole" + drawing});
    pictures.push_back(NoisePicture(size));
    Register("PackIndices" + noise, PackIndices, &pictures.back());
    Register("Sdl2Blit" + noise, Sdl2Blit, &pictures.back());
    // Never slower than SDL2's blit; at 4K, where both write at the memory's
    // rate, close to memcpy (at 1080p memcpy runs in the cache).
    ratios.push_back({"conversion vs SDL2 blit, saver picture " + size.Name(), "PackIndices" + saver,
                      "Sdl2Blit" + saver, 1.0});
    ratios.push_back({"conversion vs memcpy of the output, saver picture " + size.Name(),
                      "PackIndices" + saver, "MemcpyOfTheOutput/" + size.Name(),
                      size.width >= 3840 ? 0.9 : 0.0});
    ratios.push_back({"conversion vs SDL2 blit, random indices " + size.Name(), "PackIndices" + noise,
                      "Sdl2Blit" + noise});
  }
  const int result = bench::RunWithRatios(argc, argv, ratios);
  SDL_Quit();
  return result;
}
