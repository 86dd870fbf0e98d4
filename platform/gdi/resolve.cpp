// Resolving kept drawing: the calls from the last back to the first, each
// writing only the pixels that no later call covers, so every pixel is
// written once and ends with the colour of the last call that covers it.
#include <climits>

#include "platform/gdi/raster.h"

namespace gdi {
namespace {

Coverage coverage;  // reused, with room for the largest surface resolved

// The first column in [x, end) whose bit is `covered`, else end.
int NextWithBit(const std::uint64_t* row, int x, int end, bool covered) {
  std::size_t w = std::size_t(x >> 6);
  const std::uint64_t flip = covered ? 0 : ~std::uint64_t{0};
  std::uint64_t bits = (row[w] ^ flip) & (~std::uint64_t{0} << (x & 63));
  while (bits == 0) {
    if (int((++w) << 6) >= end) return end;
    bits = row[w] ^ flip;
  }
  return std::min(end, int(w << 6) + __builtin_ctzll(bits));
}

void SetBits(std::uint64_t* row, int left, int right) {
  std::size_t first = std::size_t(left >> 6), last = std::size_t((right - 1) >> 6);
  const std::uint64_t head = ~std::uint64_t{0} << (left & 63);
  const std::uint64_t tail = ~std::uint64_t{0} >> (63 - ((right - 1) & 63));
  if (first == last) {
    row[first] |= head & tail;
    return;
  }
  row[first] |= head;
  for (std::size_t w = first + 1; w < last; ++w) row[w] = ~std::uint64_t{0};
  row[last] |= tail;
}

// Kept calls that no longer fit the surface (its size changed under them)
// are dropped rather than drawn out of place.
bool Fits(Surface& surface) {
  return surface.width > 0 && surface.height > 0 &&
         SurfaceStore::Pixels(surface).size() == std::size_t(surface.width) * std::size_t(surface.height) &&
         SurfaceStore::Marks(surface).rows.size() == std::size_t(surface.height);
}

win::RECT Cut(win::RECT area, const Surface& surface) {
  return {std::max<win::LONG>(area.left, 0), std::max<win::LONG>(area.top, 0),
          std::min<win::LONG>(area.right, surface.width), std::min<win::LONG>(area.bottom, surface.height)};
}

}  // namespace

void Coverage::Prepare(int surfaceWidth, int surfaceHeight) {
  width = surfaceWidth;
  words = (std::size_t(surfaceWidth) + 63) / 64;
  if (bits.size() < words * std::size_t(surfaceHeight)) bits.assign(words * std::size_t(surfaceHeight), 0);
  if (solid.size() < std::size_t(surfaceHeight)) {
    solid.assign(std::size_t(surfaceHeight), {});
    touched.assign(std::size_t(surfaceHeight), {});
  }
  top = INT_MAX;
  bottom = 0;
}

void Coverage::Finish(SurfaceMarks& marks) {
  for (int y = top; y < bottom; ++y) {
    RowMark& row = touched[std::size_t(y)];
    if (row.left >= row.right) continue;
    Mark(marks, y, row.left, row.right);
    std::uint64_t* rowBits = bits.data() + std::size_t(y) * words;
    std::fill(rowBits + (row.left >> 6), rowBits + ((row.right - 1) >> 6) + 1, 0);
    row = solid[std::size_t(y)] = {};
  }
}

void CoverWriter::Span(int y, int left, int right) {
  RowMark& solid = coverage.solid[std::size_t(y)];
  if (left >= solid.left && right <= solid.right) return;
  if (left < solid.left) WriteUncovered(y, left, std::min(right, solid.left));
  if (right > solid.right) WriteUncovered(y, std::max(left, solid.right), right);
  // The span is covered whole now: it joins the run it meets, or replaces a shorter one.
  if (solid.left < solid.right && left <= solid.right && right >= solid.left) {
    solid = {std::min(left, solid.left), std::max(right, solid.right)};
  } else if (right - left > solid.right - solid.left) {
    solid = {left, right};
  }
}

void CoverWriter::WriteUncovered(int y, int left, int right) {
  std::uint64_t* row = coverage.bits.data() + std::size_t(y) * coverage.words;
  std::uint8_t* out = pixels + std::size_t(y) * width;
  for (int x = NextWithBit(row, left, right, false); x < right;) {
    const int end = NextWithBit(row, x, right, true);
    std::memset(out + x, color, std::size_t(end - x));
    pixelsWritten += std::uint64_t(end - x);
    SetBits(row, x, end);
    Touch(y, x, end);
    x = end < right ? NextWithBit(row, end, right, false) : right;
  }
}

void ResolveSurface(Surface& surface) {
  std::vector<KeptCall>& kept = SurfaceStore::Kept(surface);
  if (kept.empty()) return;
  std::vector<std::uint8_t>& pixels = SurfaceStore::Pixels(surface);
  const std::vector<win::POINT>& points = SurfaceStore::KeptPoints(surface);
  if (Fits(surface)) {
    coverage.Prepare(surface.width, surface.height);
    for (auto call = kept.rbegin(); call != kept.rend(); ++call) {
      KeptCall cut = *call;
      cut.area = Cut(call->area, surface);
      if (cut.area.left >= cut.area.right || cut.area.top >= cut.area.bottom) continue;
      CoverWriter writer{pixels.data(), std::size_t(surface.width), call->color, coverage};
      DrawCall(cut, points.data() + call->firstPoint, call->pointCount, writer);
    }
    coverage.Finish(SurfaceStore::Marks(surface));
  }
  kept.clear();
  SurfaceStore::KeptPoints(surface).clear();
}

}  // namespace gdi
