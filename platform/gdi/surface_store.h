// The device's own access to a surface's pixels, kept calls and marks.
#pragma once

#include "platform/gdi/device.h"
#include "platform/gdi/surface_work.h"

namespace gdi {

// Hands out references to a surface's own members, so what a caller changes through them changes
// the surface itself.
struct SurfaceStore {
  static std::vector<std::uint8_t>& Pixels(Surface& s) { return s.pixels_; }
  static std::vector<KeptCall>& Kept(Surface& s) { return s.kept_; }
  static std::vector<win::POINT>& KeptPoints(Surface& s) { return s.keptPoints_; }
  static SurfaceMarks& Marks(Surface& s) { return s.marks_; }
  static bool KeepsDrawing(const Surface& s) { return s.keepsDrawing_; }
  static void SetKeepsDrawing(Surface& s, bool keep) { s.keepsDrawing_ = keep; }
  // Made on the first call; later calls return the same object, so its buffers keep the room they
  // have grown to.
  static SurfaceWork& Work(Surface& s) {
    if (!s.work_) s.work_.reset(new SurfaceWork);
    return *s.work_;
  }
  static std::uint64_t& Written(Surface& s) { return s.written_; }
  static std::uint64_t Written(const Surface& s) { return s.written_; }
};

}  // namespace gdi
