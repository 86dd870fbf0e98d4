// One frame of the screen as the palette device holds it: a system palette
// index a pixel, and the 256 colours of the system palette at that moment.
#pragma once

#include <cstdint>

#include "platform/gdi/device.h"

struct Picture {
  int width = 0;
  int height = 0;
  const std::uint8_t* indices = nullptr;  // width * height, row-major
  const gdi::Rgb* palette = nullptr;      // 256 entries
};

// The headless screen and the system palette as they are now.
Picture ScreenPicture();
