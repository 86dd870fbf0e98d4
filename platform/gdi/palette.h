// Logical palettes and their realization into the system palette.
#pragma once

#include "platform/gdi/objects.h"

namespace gdi {

// Gives back the system entries a palette holds; it then draws with the
// nearest static colours until it is realized again.
void ReleasePaletteEntries(PaletteData& palette);

}  // namespace gdi
