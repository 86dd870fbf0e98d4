/*
 * Switches every CRTC off and then gives the root window its new size through RandR, returning
 * once the server has handled it all.
 */
#include "tests/x11/screen_size.h"

#include <X11/extensions/Xrandr.h>

namespace x11test {

void ResizeScreen(Display* display, int width, int height) {
  ::Window root = DefaultRootWindow(display);
  XRRScreenResources* resources = XRRGetScreenResources(display, root);
  for (int i = 0; resources != nullptr && i < resources->ncrtc; ++i)
    XRRSetCrtcConfig(display, resources, resources->crtcs[i], CurrentTime, 0, 0, None, RR_Rotate_0, nullptr,
                     0);
  // With no resources the size is still set.
  if (resources != nullptr) XRRFreeScreenResources(resources);
  XRRSetScreenSize(display, root, width, height, width / 4, height / 4);  // about 100 dots an inch
  XSync(display, False);
}

}  // namespace x11test
