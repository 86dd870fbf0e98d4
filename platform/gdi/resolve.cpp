// Resolving kept drawing: the calls from the last back to the first, each
// writing only the pixels that no later call covers, so every pixel is
// written once and ends with the colour of the last call that covers it.
#include "platform/gdi/raster.h"
#include "platform/gdi/surface_store.h"

namespace gdi {
namespace {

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

// An outline right after its own fill, in the same colour: the two are
// drawn together, in one pass.
bool OutlineOfTheFillBefore(const KeptCall& outline, const KeptCall& fill) {
  return outline.kind == KeptCall::Kind::outline && fill.kind == KeptCall::Kind::fill &&
         outline.color == fill.color && outline.firstPoint == fill.firstPoint &&
         outline.origin.x == fill.origin.x && outline.origin.y == fill.origin.y &&
         outline.area.left == fill.area.left && outline.area.top == fill.area.top &&
         outline.area.right == fill.area.right && outline.area.bottom == fill.area.bottom;
}

// Draws the call, or the fill with its outline, under what is covered.
void Resolve(Surface& surface, SurfaceWork& work, const KeptCall& call, bool withOutline,
             const std::vector<win::POINT>& points) {
  KeptCall cut = call;
  cut.area = Cut(call.area, surface);
  if (cut.area.left >= cut.area.right || cut.area.top >= cut.area.bottom) return;
  work.coverage.SetColor(call.color);
  CoverWriter writer{work.coverage};
  const win::POINT* first = points.data() + call.firstPoint;
  if (withOutline)
    return FillAndOutlinePolygon(work.scan, cut.area, first, call.pointCount, call.origin, writer);
  DrawCall(work.scan, cut, first, call.pointCount, writer);
}

}  // namespace

void ResolveSurface(Surface& surface) {
  std::vector<KeptCall>& kept = SurfaceStore::Kept(surface);
  if (kept.empty()) return;
  const std::vector<win::POINT>& points = SurfaceStore::KeptPoints(surface);
  if (Fits(surface)) {
    SurfaceWork& work = SurfaceStore::Work(surface);
    work.coverage.Prepare(surface);
    for (auto call = kept.rbegin(); call != kept.rend(); ++call) {
      const bool withOutline = call + 1 != kept.rend() && OutlineOfTheFillBefore(*call, call[1]);
      if (withOutline) ++call;
      Resolve(surface, work, *call, withOutline, points);
    }
    work.coverage.Finish(surface);
  }
  kept.clear();
  SurfaceStore::KeptPoints(surface).clear();
}

}  // namespace gdi
