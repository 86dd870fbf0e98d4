// One-pixel lines, a run of pixels a row (line_rows.h).
#include "platform/gdi/line_rows.h"
#include "platform/gdi/raster.h"

namespace gdi {

template <class Writer>
void DrawLine(const win::RECT& area, win::POINT from, win::POINT to, win::POINT origin, Writer& writer) {
  LineRows line;
  line.Start({std::int64_t(from.x) + origin.x, std::int64_t(from.y) + origin.y},
             {std::int64_t(to.x) + origin.x, std::int64_t(to.y) + origin.y});
  // Only rows shared by the line and the area are walked; a line of no length has top == bottom
  // and stops here.
  const std::int64_t first = std::max<std::int64_t>(line.top, area.top),
                     end = std::min<std::int64_t>(line.bottom, area.bottom);
  if (first >= end) return;
  // Goes straight to the first shared row: for a line on rows [-5, 20) and an area of rows [0,
  // 10), it starts at row 0 and the loop runs ten times.
  line.Seek(first);
  for (std::int64_t y = first; y < end; ++y, line.Next()) {
    std::int64_t left, right;
    line.Run(area.left, area.right, left, right);
    if (left < right) writer.Span(int(y), int(left), int(right));
  }
}

template void DrawLine(const win::RECT&, win::POINT, win::POINT, win::POINT, DirectWriter&);
template void DrawLine(const win::RECT&, win::POINT, win::POINT, win::POINT, CoverWriter&);

}  // namespace gdi
