// The software 256-colour palette device as a whole.
#include "platform/gdi/device.h"

#include "platform/gdi/objects.h"
#include "platform/gdi/system_palette.h"

namespace gdi {

void ResetDevice() {
  ResetObjects();
  ResetSystemPalette();
}

}  // namespace gdi
