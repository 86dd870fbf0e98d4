#include "tools/quellix-render/picture.h"

#include "platform/emu/user/display.h"

Picture ScreenPicture() {
  const gdi::Surface& screen = emu::ScreenSurface();
  return Picture{screen.width, screen.height, screen.pixels.data(), gdi::SystemPalette()};
}
