/*
 * Keeps one process-wide table of 256 colours, with a used flag for each entry and a generation
 * counter. Taking an entry, colouring it and advancing the generation are separate steps left to
 * the caller, so several colours can change under one new generation. The static entries at both
 * ends hold their colours throughout, which lets the nearest-colour search rely on them.
 */
#include "platform/gdi/system_palette.h"

#include <array>

namespace gdi {
namespace {

// The platform's documented default colours of a 256-colour display: the
// first ten go to entries 0..9, the last ten to 246..255.
constexpr std::array<Rgb, kStaticCount> kStatics = {{
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
}};

struct SystemPaletteState {
  std::array<Rgb, kSystemPaletteSize> colors{};
  std::array<bool, kSystemPaletteSize> used{};
  std::uint64_t generation = 1;
};

// The second half of kStatics lands at 245 + 1 + i, so kStatics[10] goes to entry 246 and
// kStatics[19] to 255. Entries between the halves start black and unused.
constexpr SystemPaletteState Initial() {
  SystemPaletteState s;
  for (int i = 0; i < kStaticCount / 2; ++i) {
    s.colors[i] = kStatics[i];
    s.colors[kLastFreeEntry + 1 + i] = kStatics[kStaticCount / 2 + i];
  }
  return s;
}

SystemPaletteState state = Initial();

}  // namespace

bool IsStaticEntry(int index) { return index < kFirstFreeEntry || index > kLastFreeEntry; }

// The strict comparison keeps the lowest index on a tie: (64, 0, 0) is 4096 away from both entry 0
// and entry 1, and 0 is returned.
std::uint8_t NearestStaticEntry(Rgb color) {
  int best = 0;
  int bestDistance = ColorDistance(color, state.colors[0]);
  for (int i = 1; i < kSystemPaletteSize; ++i) {
    if (!IsStaticEntry(i)) continue;
    const int d = ColorDistance(color, state.colors[i]);
    if (d < bestDistance) best = i, bestDistance = d;
  }
  return static_cast<std::uint8_t>(best);
}

// The lowest unused entry is taken, and it keeps its previous colour until SetSystemColor changes
// it.
int TakeFreeEntry() {
  for (int i = kFirstFreeEntry; i <= kLastFreeEntry; ++i) {
    if (!state.used[i]) {
      state.used[i] = true;
      return i;
    }
  }
  return -1;
}

// Only the flag is cleared; the colour stays. A -1 from TakeFreeEntry counts as static here and is
// ignored.
void FreeEntry(int index) {
  if (!IsStaticEntry(index)) state.used[index] = false;
}

// The index must be in 0..255, since the entry is looked up before the static test.
bool SetSystemColor(int index, Rgb color) {
  Rgb& entry = state.colors[index];
  if (IsStaticEntry(index) || (entry.r == color.r && entry.g == color.g && entry.b == color.b)) return false;
  entry = color;
  return true;
}

void BumpPaletteGeneration() { ++state.generation; }

void ResetSystemPalette() {
  // Initial() starts again at generation 1, so the old count is carried over; otherwise a
  // remembered generation could match a different palette.
  const std::uint64_t generation = state.generation;
  state = Initial();
  state.generation = generation + 1;
}

const Rgb* SystemPalette() { return state.colors.data(); }

std::uint64_t PaletteGeneration() { return state.generation; }

}  // namespace gdi
