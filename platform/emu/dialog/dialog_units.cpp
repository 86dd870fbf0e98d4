#include "platform/emu/dialog/dialog_units.h"

#include <algorithm>
#include <cstdint>

namespace emu {
namespace {

// a * b / c, rounded half away from zero, as MulDiv does.
int MulDiv(int a, int b, int c) {
  std::int64_t product = std::int64_t(a) * b;
  std::int64_t half = c / 2;
  return int(product >= 0 ? (product + half) / c : (product - half) / c);
}

// The platform's 8-point dialog font on a 96 dpi screen.
constexpr FontMetrics kEightPointFont{312, 13};

}  // namespace

FontMetrics StandardFontMetrics(int pointSize) {
  int size = std::max(pointSize, 1);
  return {MulDiv(kEightPointFont.alphabetWidth, size, 8), MulDiv(kEightPointFont.height, size, 8)};
}

BaseUnits BaseUnitsOf(const FontMetrics& font) {
  return {std::max((font.alphabetWidth / 26 + 1) / 2, 1), std::max(font.height, 1)};
}

win::RECT ToPixels(const BaseUnits& units, int x, int y, int cx, int cy) {
  int left = MulDiv(x, units.x, 4), top = MulDiv(y, units.y, 8);
  return {left, top, left + MulDiv(cx, units.x, 4), top + MulDiv(cy, units.y, 8)};
}

}  // namespace emu
