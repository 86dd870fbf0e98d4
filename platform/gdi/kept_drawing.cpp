/*
 * Takes drawing calls for a surface and either paints them into its pixels at once or stores them,
 * with their points, to be painted later. Draw picks the way by the surface's KeepsDrawing
 * setting. The functions that hand out pixels or marks resolve the stored calls first, so a reader
 * gets a result with every earlier call in it. Direct drawing marks the columns it may have
 * changed on each row, and those marks add up until ClearMarks.
 */
#include "platform/gdi/kept_drawing.h"

#include <climits>

#include "platform/gdi/raster.h"
#include "platform/gdi/surface_store.h"

namespace gdi {

namespace {

// Kept drawing that nobody reads is resolved at these sizes, so that a
// surface never holds more than about a megabyte of it.
constexpr std::size_t kMostKeptCalls = 4096;
// 131,072 points of 8 bytes each make 1 MiB.
constexpr std::size_t kMostKeptPoints = std::size_t{1} << 17;

bool CoversSurface(const KeptCall& call, const Surface& surface) {
  return call.kind == KeptCall::Kind::rectangle && call.area.left <= 0 && call.area.top <= 0 &&
         call.area.right >= surface.width && call.area.bottom >= surface.height;
}

// The calls of one batch share a single copy of the points: with 6 points already kept, two calls
// over 3 points both get firstPoint 6 and pointCount 3. The batch must hold at least one call,
// since its front is read.
void Keep(Surface& surface, std::span<const KeptCall> calls, const win::POINT* points, std::size_t count) {
  std::vector<KeptCall>& kept = SurfaceStore::Kept(surface);
  std::vector<win::POINT>& keptPoints = SurfaceStore::KeptPoints(surface);
  if (kept.size() + calls.size() > kMostKeptCalls || keptPoints.size() + count > kMostKeptPoints)
    ResolveSurface(surface);
  // What a rectangle over the whole surface paints over is never seen.
  if (CoversSurface(calls.front(), surface)) kept.clear(), keptPoints.clear();
  // Taken only after the lists may have been emptied above, or the index would point past the
  // batch's own points.
  const auto first = std::uint32_t(keptPoints.size());
  keptPoints.insert(keptPoints.end(), points, points + count);
  for (KeptCall call : calls) {
    call.firstPoint = first;
    call.pointCount = std::uint32_t(count);
    kept.push_back(call);
  }
}

// Where a call may draw: a polygon's pixels, fill and outline, lie within
// its points' bounds, the outline's end pixels included.
win::RECT Bounds(const KeptCall& call, const win::POINT* points, std::size_t count) {
  if (call.kind == KeptCall::Kind::rectangle) return call.area;
  // In 64 bits, as a point plus the origin can pass 32. Points at x 10 and 20 with origin 5 give
  // [15, 26), then cut to the area. With no points the extremes clamp to the opposite sides, so
  // the result is empty.
  std::int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
  for (std::size_t i = 0; i < count; ++i) {
    const std::int64_t x = std::int64_t(points[i].x) + call.origin.x,
                       y = std::int64_t(points[i].y) + call.origin.y;
    left = std::min(left, x), top = std::min(top, y), right = std::max(right, x + 1),
    bottom = std::max(bottom, y + 1);
  }
  return {win::LONG(std::clamp<std::int64_t>(left, call.area.left, call.area.right)),
          win::LONG(std::clamp<std::int64_t>(top, call.area.top, call.area.bottom)),
          win::LONG(std::clamp<std::int64_t>(right, call.area.left, call.area.right)),
          win::LONG(std::clamp<std::int64_t>(bottom, call.area.top, call.area.bottom))};
}

void DrawAtOnce(Surface& surface, const KeptCall& call, const win::POINT* points, std::size_t count) {
  DirectWriter writer{SurfaceStore::Pixels(surface).data(), std::size_t(surface.width), call.color,
                      SurfaceStore::Written(surface)};
  DrawCall(SurfaceStore::Work(surface).scan, call, points, count, writer);
  const win::RECT bounds = Bounds(call, points, count);
  if (bounds.left >= bounds.right) return;
  for (int y = bounds.top; y < bounds.bottom; ++y)
    MarkRow(SurfaceStore::Marks(surface), y, bounds.left, bounds.right);
}

}  // namespace

void Draw(Surface& surface, std::span<const KeptCall> calls, const win::POINT* points, std::size_t count) {
  if (SurfaceStore::KeepsDrawing(surface)) return Keep(surface, calls, points, count);
  for (const KeptCall& call : calls) DrawAtOnce(surface, call, points, count);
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

// Writes through the span cannot be followed, so every row is marked in full beforehand; after a
// ClearMarks, further writes need a new call.
std::span<std::uint8_t> DrawPixels(Surface& surface) {
  ResolveSurface(surface);
  SurfaceMarks& marks = SurfaceStore::Marks(surface);
  for (int y = 0; y < surface.height && surface.width > 0; ++y) MarkRow(marks, y, 0, surface.width);
  ++surface.generation;
  return SurfaceStore::Pixels(surface);
}

const SurfaceMarks& Marks(Surface& surface) {
  ResolveSurface(surface);
  return SurfaceStore::Marks(surface);
}

void ClearMarks(Surface& surface) {
  SurfaceMarks& marks = SurfaceStore::Marks(surface);
  ForgetMarkedRows(marks);
  ++marks.clears;
}

// Resolved before the switch, or direct drawing could land beneath older calls still waiting.
void KeepDrawing(Surface& surface, bool keep) {
  ResolveSurface(surface);
  SurfaceStore::SetKeepsDrawing(surface, keep);
}

// Resolves nothing: calls still kept have added nothing to this count.
std::uint64_t PixelsWritten(const Surface& surface) { return SurfaceStore::Written(surface); }

void SurfaceWorkDeleter::operator()(SurfaceWork* work) const { delete work; }

}  // namespace gdi
