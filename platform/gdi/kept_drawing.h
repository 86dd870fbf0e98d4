// Drawing calls kept for a surface until it is read (device.h).
#pragma once

#include <span>

#include "platform/gdi/device.h"

namespace gdi {

// Draws the calls, which share the points, at once or keeps them for the
// next resolve (points are shifted by each call's origin).
void Draw(Surface& surface, std::span<const KeptCall> calls, const win::POINT* points, std::size_t count);

}  // namespace gdi
