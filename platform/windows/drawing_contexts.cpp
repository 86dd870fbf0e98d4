// Drawing contexts of the Windows build. The palette device implements every
// drawing call of the saver, so every context handed out is the device's: the
// saver window's draws into its surface (saver_surface.cpp); any other
// window's answers the platform's measures (screen size, palette support) and
// draws nothing, since the saver never draws outside its own window.
#include <map>
#include <memory>

#include "platform/gdi/device.h"
#include "platform/windows/native.h"
#include "platform/windows/saver_surface.h"

namespace {

std::map<win::HDC, std::unique_ptr<gdi::Surface>> measuringDCs;

bool PlatformHasPalette() {
  ::HDC screen = ::GetDC(nullptr);
  const bool palette = (::GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE) != 0;
  ::ReleaseDC(nullptr, screen);
  return palette;
}

// A surface of the screen's size without pixels, under an empty clip.
win::HDC MeasuringDC() {
  auto screen = std::make_unique<gdi::Surface>();
  screen->width = ::GetSystemMetrics(SM_CXSCREEN);
  screen->height = ::GetSystemMetrics(SM_CYSCREEN);
  const win::HDC dc = gdi::CreateSurfaceDC(screen.get(), {0, 0}, {0, 0, 0, 0});
  if (dc == nullptr) return nullptr;
  gdi::SetPaletteSupport(dc, PlatformHasPalette());
  measuringDCs.emplace(dc, std::move(screen));
  return dc;
}

}  // namespace

namespace win {

HDC WINAPI GetDC(HWND window) {
  return windows::IsSaverWindow(window) ? windows::SaverDC(window) : MeasuringDC();
}

int WINAPI ReleaseDC(HWND, HDC dc) {
  // The saver window keeps its own context until it is destroyed.
  if (windows::IsSaverDC(dc)) return 1;
  const auto measuring = measuringDCs.find(dc);
  if (measuring == measuringDCs.end()) return 0;
  gdi::DeleteSurfaceDC(dc);
  measuringDCs.erase(measuring);
  return 1;
}

}  // namespace win
