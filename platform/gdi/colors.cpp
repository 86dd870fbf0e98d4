// How a colour reference becomes a system palette index on this device.
#include "platform/gdi/dc.h"
#include "platform/gdi/system_palette.h"

namespace gdi {
namespace {

constexpr win::COLORREF kPaletteIndexTag = 0x01000000u;

Rgb RgbOf(win::COLORREF c) {
  return {static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>((c >> 8) & 0xFF),
          static_cast<std::uint8_t>((c >> 16) & 0xFF)};
}

// The nearest of the static colours and the colours the DC's palette holds.
std::uint8_t NearestEntry(const DcData& dc, Rgb wanted) {
  std::uint8_t best = NearestStaticEntry(wanted);
  const Rgb* system = SystemPalette();
  int bestDistance = ColorDistance(wanted, system[best]);
  const Object* palette = Find(dc.palette, Kind::palette);
  if (palette == nullptr) return best;
  const PaletteData& p = palette->palette;
  for (std::size_t i = 0; i < p.entries.size(); ++i) {
    if (p.placement[i] != Placement::own) continue;
    const int d = ColorDistance(wanted, system[p.systemIndex[i]]);
    if (d < bestDistance) best = p.systemIndex[i], bestDistance = d;
  }
  return best;
}

}  // namespace

std::uint8_t SystemEntryOf(const PaletteData& palette, std::size_t index) {
  if (palette.placement[index] != Placement::none) return palette.systemIndex[index];
  const win::PALETTEENTRY& e = palette.entries[index];
  return NearestStaticEntry({e.peRed, e.peGreen, e.peBlue});
}

std::uint8_t ResolveColor(const DcData& dc, win::COLORREF color) {
  if ((color & 0xFF000000u) != kPaletteIndexTag) return NearestEntry(dc, RgbOf(color));
  const Object* palette = Find(dc.palette, Kind::palette);
  if (palette == nullptr) return 0;
  const PaletteData& p = palette->palette;
  std::size_t index = color & 0xFFFF;
  if (index >= p.entries.size()) index = 0;  // out of range draws with the first entry
  return SystemEntryOf(p, index);
}

}  // namespace gdi
