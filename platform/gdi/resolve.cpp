// Resolving kept drawing: the calls from the last back to the first, each
// writing only the pixels that no later call covers, so every pixel is
// written once and ends with the colour of the last call that covers it.
#include <climits>

#include "platform/gdi/raster.h"

namespace gdi {
namespace {

Coverage coverage;  // reused, with room for the largest surface resolved

constexpr std::uint64_t kAll = ~std::uint64_t{0};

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

// An outline right after its own fill, in the same colour: the two may go
// in either order, and the fill first leaves most of the outline covered.
bool OutlineOfTheFillBefore(const KeptCall& outline, const KeptCall& fill) {
  return outline.kind == KeptCall::Kind::outline && fill.kind == KeptCall::Kind::fill &&
         outline.color == fill.color && outline.firstPoint == fill.firstPoint &&
         outline.origin.x == fill.origin.x && outline.origin.y == fill.origin.y &&
         outline.area.left == fill.area.left && outline.area.top == fill.area.top &&
         outline.area.right == fill.area.right && outline.area.bottom == fill.area.bottom;
}

}  // namespace

void Coverage::Prepare(int surfaceWidth, int surfaceHeight) {
  words = (std::size_t(surfaceWidth) + 63) / 64;
  fullWords = (words + 63) / 64;
  if (bits.size() < words * std::size_t(surfaceHeight)) bits.assign(words * std::size_t(surfaceHeight), 0);
  if (full.size() < fullWords * std::size_t(surfaceHeight))
    full.assign(fullWords * std::size_t(surfaceHeight), 0);
  if (written.size() < std::size_t(surfaceHeight)) written.assign(std::size_t(surfaceHeight), {});
  if (hints.size() < std::size_t(surfaceHeight)) hints.assign(std::size_t(surfaceHeight), {});
  top = INT_MAX;
  bottom = 0;
}

void Coverage::Finish(SurfaceMarks& marks) {
  for (int y = top; y < bottom; ++y) {
    RowMark& row = written[std::size_t(y)];
    if (row.left >= row.right) continue;
    Mark(marks, y, row.left, row.right);
    std::uint64_t* rowBits = bits.data() + std::size_t(y) * words;
    std::fill(rowBits + (row.left >> 6), rowBits + ((row.right - 1) >> 6) + 1, 0);
    std::fill_n(full.data() + std::size_t(y) * fullWords, fullWords, 0);
    hints[std::size_t(y)] = {};
    row = {};
  }
}

void CoverWriter::CoverWord(int y, int w, std::uint64_t inSpan) {
  std::uint64_t& word = coverage.bits[std::size_t(y) * coverage.words + std::size_t(w)];
  std::uint64_t open = inSpan & ~word;
  if (open == 0) return;
  word |= inSpan;
  if (word == kAll) MarkFull(y, w);
  const int base = w << 6;
  while (open != 0) {  // each run of open columns
    const int first = __builtin_ctzll(open);
    const std::uint64_t from = open >> first;
    const int length = from == (kAll >> first) ? 64 - first : __builtin_ctzll(~from);
    Open(y, base + first, base + first + length);
    open = first + length >= 64 ? 0 : open & (kAll << (first + length));
  }
}

void CoverWriter::WriteOpen(int y, int left, int right) {
  std::memset(pixels + std::size_t(y) * width + left, color, std::size_t(right - left));
  pixelsWritten += std::uint64_t(right - left);
  Written(y, left, right);
  std::uint64_t* rowBits = coverage.bits.data() + std::size_t(y) * coverage.words;
  const int firstWord = left >> 6, lastWord = (right - 1) >> 6;
  const std::uint64_t head = kAll << (left & 63), tail = kAll >> (63 - ((right - 1) & 63));
  if (firstWord == lastWord) {
    rowBits[firstWord] |= head & tail;
  } else {
    rowBits[firstWord] |= head;
    std::fill(rowBits + firstWord + 1, rowBits + lastWord, kAll);
    rowBits[lastWord] |= tail;
    for (int w = firstWord + 1; w < lastWord; ++w) MarkFull(y, w);
  }
  if (rowBits[firstWord] == kAll) MarkFull(y, firstWord);
  if (rowBits[lastWord] == kAll) MarkFull(y, lastWord);
  Remember(coverage.hints[std::size_t(y)], left, right);
}

// The ends word by word; between them only the words not yet covered
// whole, found by the whole-word bits, and an open word is written whole.
void CoverWriter::WordByWord(int y, int left, int right) {
  const int firstWord = left >> 6, lastWord = (right - 1) >> 6;
  const std::uint64_t head = kAll << (left & 63), tail = kAll >> (63 - ((right - 1) & 63));
  if (firstWord == lastWord) {
    CoverWord(y, firstWord, head & tail);
    return Flush(y);
  }
  CoverWord(y, firstWord, head);
  std::uint64_t* rowBits = coverage.bits.data() + std::size_t(y) * coverage.words;
  std::uint64_t* full = coverage.full.data() + std::size_t(y) * coverage.fullWords;
  for (int chunk = (firstWord + 1) >> 6; chunk <= (lastWord - 1) >> 6; ++chunk) {
    const int base = chunk << 6;
    std::uint64_t inside = kAll;  // the words of this chunk in (firstWord, lastWord)
    if (base <= firstWord) inside &= kAll << (firstWord + 1 - base);
    if (lastWord - base < 64) inside &= (std::uint64_t{1} << (lastWord - base)) - 1;
    std::uint64_t notFull = inside & ~full[chunk];
    while (notFull != 0) {
      const int w = base + __builtin_ctzll(notFull);
      notFull &= notFull - 1;
      if (rowBits[w] != 0) {
        CoverWord(y, w, kAll);
        continue;
      }
      rowBits[w] = kAll;
      Open(y, w << 6, (w + 1) << 6);
    }
    full[chunk] |= inside;  // every word inside is covered whole now
  }
  CoverWord(y, lastWord, tail);
  Flush(y);
}

namespace {

void Draw(Surface& surface, const KeptCall& call, const std::vector<win::POINT>& points) {
  KeptCall cut = call;
  cut.area = Cut(call.area, surface);
  if (cut.area.left >= cut.area.right || cut.area.top >= cut.area.bottom) return;
  CoverWriter writer{SurfaceStore::Pixels(surface).data(), std::size_t(surface.width), call.color, coverage};
  DrawCall(cut, points.data() + call.firstPoint, call.pointCount, writer);
}

}  // namespace

void ResolveSurface(Surface& surface) {
  std::vector<KeptCall>& kept = SurfaceStore::Kept(surface);
  if (kept.empty()) return;
  const std::vector<win::POINT>& points = SurfaceStore::KeptPoints(surface);
  if (Fits(surface)) {
    coverage.Prepare(surface.width, surface.height);
    for (auto call = kept.rbegin(); call != kept.rend(); ++call) {
      if (call + 1 != kept.rend() && OutlineOfTheFillBefore(*call, call[1])) {
        Draw(surface, call[1], points);
        Draw(surface, *call, points);
        ++call;
        continue;
      }
      Draw(surface, *call, points);
    }
    coverage.Finish(SurfaceStore::Marks(surface));
  }
  kept.clear();
  SurfaceStore::KeptPoints(surface).clear();
}

}  // namespace gdi
