/*
 * Lends out pointers to the live screen and palette; no pixels are copied.
 */
#include "tools/quellix-render/picture.h"

#include "platform/emu/user/display.h"

Picture ScreenPicture() {
  gdi::Surface& screen = emu::ScreenSurface();
  return Picture{screen.width, screen.height, gdi::Pixels(screen).data(), gdi::SystemPalette()};
}
