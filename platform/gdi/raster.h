// The device's pixel writers. Coordinates are the DC's, shifted by origin;
// everything is cut to area (surface coordinates, inside the surface).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gdi/device.h"

namespace gdi {

// Pixels [left, right) x [top, bottom) of a rectangle in surface coordinates.
void FillArea(Surface& surface, const win::RECT& area, std::uint8_t color);

// Fills a polygon under the alternate (even-odd) rule, sampling pixel
// centres: left and top edges are in, right and bottom edges out.
void FillPolygon(Surface& surface, const win::RECT& area, const win::POINT* points, std::size_t count,
                 win::POINT origin, std::uint8_t color);

// A one-pixel line that covers its start pixel and not its end pixel.
void DrawLine(Surface& surface, const win::RECT& area, win::POINT from, win::POINT to, win::POINT origin,
              std::uint8_t color);

}  // namespace gdi
