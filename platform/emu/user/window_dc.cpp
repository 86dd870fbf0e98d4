/*
 * Hands out contexts that draw on the one screen surface, each set to its window's place and clip.
 * GetDC records what it makes, in the window's record or in desktopDCs, so that PlaceAllDCs can
 * move the contexts later and DeleteWindowDCs can free those of a window.
 */
#include "platform/emu/user/window_dc.h"

#include <algorithm>

#include "platform/emu/user/display.h"
#include "platform/gdi/device.h"

namespace emu {
namespace {

std::vector<win::HDC> desktopDCs;

win::HDC MakeDC(const Window& window) {
  // The origin comes from the full rectangle and only the clip from the visible one: a top-level
  // window at x = -10 keeps the origin -10 while its clip starts at 0, so its drawing is cut off,
  // not shifted.
  win::RECT area = ScreenRectOf(window);
  return gdi::CreateSurfaceDC(&ScreenSurface(), {area.left, area.top}, VisibleScreenRect(window));
}

void PlaceDC(win::HDC dc, const Window& window) {
  win::RECT area = ScreenRectOf(window);
  gdi::SetSurfaceDCArea(dc, {area.left, area.top}, VisibleScreenRect(window));
}

win::RECT WholeScreen() {
  const gdi::Surface& screen = ScreenSurface();
  return {0, 0, screen.width, screen.height};
}

// A context that is not in the list is left alone, and ReleaseDC then returns 0.
bool Release(std::vector<win::HDC>& dcs, win::HDC dc) {
  auto found = std::find(dcs.begin(), dcs.end(), dc);
  if (found == dcs.end()) return false;
  dcs.erase(found);
  gdi::DeleteSurfaceDC(dc);
  return true;
}

}  // namespace

void DeleteWindowDCs(Window& window) {
  if (window.ownDC) gdi::DeleteSurfaceDC(window.ownDC);
  window.ownDC = nullptr;
  for (win::HDC dc : window.commonDCs) gdi::DeleteSurfaceDC(dc);
  window.commonDCs.clear();
}

void PlaceAllDCs() {
  for (const auto& [id, window] : AllWindows()) {
    if (window->ownDC) PlaceDC(window->ownDC, *window);
    for (win::HDC dc : window->commonDCs) PlaceDC(dc, *window);
  }
  for (win::HDC dc : desktopDCs) gdi::SetSurfaceDCArea(dc, {0, 0}, WholeScreen());
}

// The device forgets every context when it is reset.
void ResetWindowDCs() { desktopDCs.clear(); }

}  // namespace emu

namespace win {

// A class with CS_OWNDC keeps one context per window: the same one comes back
// every time, with whatever was selected into it.
HDC WINAPI GetDC(HWND window) {
  if (!window || emu::ToId(window) == emu::kDesktopId) {
    HDC dc = gdi::CreateSurfaceDC(&emu::ScreenSurface(), {0, 0}, emu::WholeScreen());
    if (dc) emu::desktopDCs.push_back(dc);
    return dc;
  }
  emu::Window* record = emu::FindWindowRecord(window);
  if (!record) return nullptr;
  if (record->windowClass.style & CS_OWNDC) {
    if (!record->ownDC) record->ownDC = emu::MakeDC(*record);
    return record->ownDC;
  }
  HDC dc = emu::MakeDC(*record);
  if (dc) record->commonDCs.push_back(dc);
  return dc;
}

int WINAPI ReleaseDC(HWND window, HDC dc) {
  if (!dc) return 0;
  if (!window || emu::ToId(window) == emu::kDesktopId) return emu::Release(emu::desktopDCs, dc);
  emu::Window* record = emu::FindWindowRecord(window);
  if (!record) return 0;
  // A window's own context counts as released but stays, to be returned by the next GetDC. The
  // null test above matters here: ownDC is null until the first GetDC, and a null dc would match
  // it.
  return dc == record->ownDC || emu::Release(record->commonDCs, dc);
}

}  // namespace win
