// Which rows of the shown part of the surface changed since they were last
// shown, as the surface's marks name them, for a presenter that sends whole
// rows (the GL ES one).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/device.h"

namespace emu::x11 {

// Rows [first, last) of the shown part.
struct RowRun {
  int first = 0;
  int last = 0;
};

// shown holds the indices last shown of area, a row after another (resized
// to fit). Copies the marked part of each marked row of area into shown, or
// all of area with everything (for a shown that holds nothing yet, or whose
// marks were missed), and lists the rows copied in changed as runs of
// neighbouring rows, top to bottom.
void TakeChangedRows(gdi::Surface& surface, const win::RECT& area, bool everything,
                     std::vector<std::uint8_t>& shown, std::vector<RowRun>& changed);

}  // namespace emu::x11
