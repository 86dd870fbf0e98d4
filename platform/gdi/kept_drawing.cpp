#include "platform/gdi/kept_drawing.h"

#include "platform/gdi/raster.h"

namespace gdi {

std::uint64_t pixelsWritten = 0;

namespace {

// Kept drawing that nobody reads is resolved at these sizes, so that a
// surface never holds more than about a megabyte of it.
constexpr std::size_t kMostKeptCalls = 4096;
constexpr std::size_t kMostKeptPoints = std::size_t{1} << 17;

bool CoversSurface(const KeptCall& call, const Surface& surface) {
  return call.kind == KeptCall::Kind::rectangle && call.area.left <= 0 && call.area.top <= 0 &&
         call.area.right >= surface.width && call.area.bottom >= surface.height;
}

void Keep(Surface& surface, std::span<const KeptCall> calls, const win::POINT* points, std::size_t count) {
  std::vector<KeptCall>& kept = SurfaceStore::Kept(surface);
  std::vector<win::POINT>& keptPoints = SurfaceStore::KeptPoints(surface);
  if (kept.size() + calls.size() > kMostKeptCalls || keptPoints.size() + count > kMostKeptPoints)
    ResolveSurface(surface);
  // What a rectangle over the whole surface paints over is never seen.
  if (CoversSurface(calls.front(), surface)) kept.clear(), keptPoints.clear();
  const auto first = std::uint32_t(keptPoints.size());
  keptPoints.insert(keptPoints.end(), points, points + count);
  for (KeptCall call : calls) {
    call.firstPoint = first;
    call.pointCount = std::uint32_t(count);
    kept.push_back(call);
  }
}

}  // namespace

void Draw(Surface& surface, std::span<const KeptCall> calls, const win::POINT* points, std::size_t count) {
  if (SurfaceStore::KeepsDrawing(surface)) return Keep(surface, calls, points, count);
  for (const KeptCall& call : calls) {
    DirectWriter writer{SurfaceStore::Pixels(surface).data(), std::size_t(surface.width), call.color,
                        SurfaceStore::Marks(surface)};
    DrawCall(call, points, count, writer);
  }
}

void ResizeSurface(Surface& surface, int width, int height) {
  surface.width = std::max(width, 0);
  surface.height = std::max(height, 0);
  SurfaceStore::Pixels(surface).assign(std::size_t(surface.width) * std::size_t(surface.height), 0);
  SurfaceStore::Kept(surface).clear();
  SurfaceStore::KeptPoints(surface).clear();
  SurfaceMarks& marks = SurfaceStore::Marks(surface);
  marks.rows.assign(std::size_t(surface.height), RowMark{0, surface.width});
  marks.top = 0;
  marks.bottom = surface.height;
  ++surface.generation;
}

std::span<const std::uint8_t> Pixels(Surface& surface) {
  ResolveSurface(surface);
  return SurfaceStore::Pixels(surface);
}

std::span<std::uint8_t> DrawPixels(Surface& surface) {
  ResolveSurface(surface);
  SurfaceMarks& marks = SurfaceStore::Marks(surface);
  for (int y = 0; y < surface.height; ++y) Mark(marks, y, 0, surface.width);
  ++surface.generation;
  return SurfaceStore::Pixels(surface);
}

const SurfaceMarks& Marks(Surface& surface) {
  ResolveSurface(surface);
  return SurfaceStore::Marks(surface);
}

void ClearMarks(Surface& surface) {
  SurfaceMarks& marks = SurfaceStore::Marks(surface);
  for (int y = marks.top; y < marks.bottom; ++y) marks.rows[std::size_t(y)] = {};
  marks.top = marks.bottom = 0;
  ++marks.clears;
}

void KeepDrawing(Surface& surface, bool keep) {
  ResolveSurface(surface);
  SurfaceStore::SetKeepsDrawing(surface, keep);
}

std::uint64_t PixelsWritten() { return pixelsWritten; }

}  // namespace gdi
