// The device's pixel walkers: what each drawing call covers, handed to a
// writer (writers.h) span by span. Coordinates are the DC's, shifted by
// origin; everything is cut to area (surface coordinates, inside the
// surface). The polygon walkers reuse work (scan_work.h) from call to call.
//
// Their judge is the plain definition in tests/unit/gdi_polygon_test.cpp: a
// pixel counted in by its edge crossings one edge at a time, a line's pixels
// placed column by column; the fast walkers must give exactly its pixels.
// Drawing at once (KeepDrawing off) uses these same walkers, so it judges
// only the resolve (tests/unit/gdi_kept_drawing_test.cpp), not them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gdi/writers.h"

namespace gdi {

struct ScanWork;

// Pixels [left, right) x [top, bottom) of a rectangle in surface coordinates.
template <class Writer>
void FillArea(const win::RECT& area, Writer& writer) {
  for (win::LONG y = area.top; y < area.bottom; ++y) writer.Span(y, area.left, area.right);
}

// Fills a polygon under the alternate (even-odd) rule, sampling pixel
// centres: left and top edges are in, right and bottom edges out.
template <class Writer>
void FillPolygon(ScanWork& work, const win::RECT& area, const win::POINT* points, std::size_t count,
                 win::POINT origin, Writer& writer);

// Both at once, in one colour: the outline's pixels on a row mostly touch
// the fill's, and the two cost one pass.
template <class Writer>
void FillAndOutlinePolygon(ScanWork& work, const win::RECT& area, const win::POINT* points, std::size_t count,
                           win::POINT origin, Writer& writer);

// A one-pixel line that covers its start pixel and not its end pixel.
template <class Writer>
void DrawLine(const win::RECT& area, win::POINT from, win::POINT to, win::POINT origin, Writer& writer);

// A polygon's closed outline: each line leaves out its end pixel, so every
// vertex is drawn once.
template <class Writer>
void DrawOutline(const win::RECT& area, const win::POINT* points, std::size_t count, win::POINT origin,
                 Writer& writer) {
  for (std::size_t i = 0; i < count; ++i) DrawLine(area, points[i], points[(i + 1) % count], origin, writer);
}

template <class Writer>
void DrawCall(ScanWork& work, const KeptCall& call, const win::POINT* points, std::size_t count,
              Writer& writer) {
  switch (call.kind) {
    case KeptCall::Kind::rectangle:
      return FillArea(call.area, writer);
    case KeptCall::Kind::fill:
      return FillPolygon(work, call.area, points, count, call.origin, writer);
    case KeptCall::Kind::outline:
      return DrawOutline(call.area, points, count, call.origin, writer);
  }
}

}  // namespace gdi
