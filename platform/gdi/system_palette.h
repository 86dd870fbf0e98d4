// The device's 256-entry hardware palette: which entries are static, which
// are taken by realized logical palettes, and the colour of each.
#pragma once

#include <cstdint>

#include "platform/gdi/device.h"

namespace gdi {

constexpr int kSystemPaletteSize = 256;
constexpr int kStaticCount = 20;     // ten at each end
constexpr int kFirstFreeEntry = 10;  // entries 10..245 go to realized palettes
constexpr int kLastFreeEntry = 245;

bool IsStaticEntry(int index);

inline int ColorDistance(Rgb a, Rgb b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

// The nearest static entry to a colour (black wins ties, it comes first).
std::uint8_t NearestStaticEntry(Rgb color);

// An unused entry in 10..245, marked used; -1 when all are taken.
int TakeFreeEntry();
void FreeEntry(int index);

// Sets an entry's colour; static entries never change. True when the entry
// shows another colour now.
bool SetSystemColor(int index, Rgb color);

void BumpPaletteGeneration();
void ResetSystemPalette();

}  // namespace gdi
