// What drawing into a surface and resolving it reuse from call to call, kept
// with the surface (SurfaceStore::Work), sized by the largest call so far.
#pragma once

#include "platform/gdi/coverage.h"
#include "platform/gdi/scan_work.h"

namespace gdi {

struct SurfaceWork {
  ScanWork scan;
  Coverage coverage;  // while resolving
};

}  // namespace gdi
