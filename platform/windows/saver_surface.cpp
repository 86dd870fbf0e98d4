#include "platform/windows/saver_surface.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/gdi/device.h"
#include "platform/windows/native.h"

using native::As;

namespace windows {
namespace {

// Changes are shown at most at about the display's rate; a surface and
// palette that have not changed since they were last shown are not copied.
constexpr UINT kShowIntervalMs = 16;

struct SaverWindow {
  ::HWND window = nullptr;
  ::WNDPROC platformProc = nullptr;  // the window's procedure before we watched it
  gdi::Surface surface;
  win::HDC dc = nullptr;
  std::uint64_t shownSurface = ~std::uint64_t(0);
  std::uint64_t shownPalette = ~std::uint64_t(0);
  std::vector<BYTE> paddedRows;  // for widths that are not a multiple of 4
};

std::vector<std::unique_ptr<SaverWindow>> saverWindows;
UINT_PTR showTimer = 0;

SaverWindow* Find(::HWND window) {
  for (auto& saver : saverWindows) {
    if (saver->window == window) return saver.get();
  }
  return nullptr;
}

// Device-independent rows start on 4-byte boundaries.
const BYTE* DibRows(SaverWindow& saver) {
  gdi::Surface& surface = saver.surface;
  const std::uint8_t* pixels = gdi::Pixels(surface).data();
  const std::size_t width = std::size_t(surface.width), stride = (width + 3) & ~std::size_t(3);
  if (stride == width) return pixels;
  saver.paddedRows.resize(stride * std::size_t(surface.height));
  for (std::size_t y = 0; y < std::size_t(surface.height); ++y) {
    std::memcpy(&saver.paddedRows[y * stride], &pixels[y * width], width);
  }
  return saver.paddedRows.data();
}

void Show(SaverWindow& saver) {
  const gdi::Surface& surface = saver.surface;
  saver.shownSurface = surface.generation;
  saver.shownPalette = gdi::PaletteGeneration();
  if (surface.width <= 0 || surface.height <= 0) return;
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
  } info{};
  info.header.biSize = sizeof(info.header);
  info.header.biWidth = surface.width;
  info.header.biHeight = -surface.height;  // top row first, as the surface holds it
  info.header.biPlanes = 1;
  info.header.biBitCount = 8;
  info.header.biCompression = BI_RGB;
  info.header.biClrUsed = 256;
  const gdi::Rgb* system = gdi::SystemPalette();
  for (int i = 0; i < 256; ++i) info.colors[i] = {system[i].b, system[i].g, system[i].r, 0};
  ::HDC dc = ::GetDC(saver.window);
  ::SetDIBitsToDevice(dc, 0, 0, surface.width, surface.height, 0, 0, 0, surface.height, DibRows(saver),
                      reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS);
  ::ReleaseDC(saver.window, dc);
}

void CALLBACK ShowChangedSurfaces(::HWND, UINT, UINT_PTR, DWORD) {
  for (auto& saver : saverWindows) {
    if (saver->surface.generation != saver->shownSurface || gdi::PaletteGeneration() != saver->shownPalette) {
      Show(*saver);
    }
  }
}

void Resize(SaverWindow& saver, int width, int height) {
  gdi::Surface& surface = saver.surface;
  if (surface.width == width && surface.height == height) return;
  gdi::ResizeSurface(surface, width, height);
  gdi::SetSurfaceDCArea(saver.dc, {0, 0}, {0, 0, surface.width, surface.height});
}

void Forget(::HWND window) {
  std::erase_if(saverWindows, [window](const auto& saver) {
    if (saver->window != window) return false;
    gdi::DeleteSurfaceDC(saver->dc);
    return true;
  });
  if (saverWindows.empty() && showTimer != 0) {
    ::KillTimer(nullptr, showTimer);
    showTimer = 0;
  }
}

// Watches the saver window for what the surface must follow: its size, an
// uncovered area to show again, and its end.
LRESULT CALLBACK WatchSaverWindow(::HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  SaverWindow* saver = Find(window);
  if (saver == nullptr) return ::DefWindowProcA(window, message, wParam, lParam);
  const LRESULT result = ::CallWindowProcA(saver->platformProc, window, message, wParam, lParam);
  saver = Find(window);  // the window procedure may have changed the table
  if (saver == nullptr) return result;
  if (message == WM_SIZE) Resize(*saver, LOWORD(lParam), HIWORD(lParam));
  if (message == WM_PAINT) Show(*saver);
  if (message == WM_NCDESTROY) Forget(window);
  return result;
}

win::HDC Watch(::HWND window) {
  auto saver = std::make_unique<SaverWindow>();
  saver->window = window;
  saver->dc = gdi::CreateSurfaceDC(&saver->surface, {0, 0}, {0, 0, 0, 0});
  if (saver->dc == nullptr) return nullptr;
  ::RECT client{};
  ::GetClientRect(window, &client);
  Resize(*saver, client.right, client.bottom);
  saver->platformProc = reinterpret_cast<::WNDPROC>(
      ::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WatchSaverWindow)));
  if (showTimer == 0) showTimer = ::SetTimer(nullptr, 0, kShowIntervalMs, &ShowChangedSurfaces);
  saverWindows.push_back(std::move(saver));
  return saverWindows.back()->dc;
}

}  // namespace

bool IsSaverWindow(win::HWND window) {
  char className[64];
  return window != nullptr && ::GetClassNameA(As<::HWND>(window), className, sizeof className) > 0 &&
         lstrcmpiA(className, "WindowsScreenSaverClass") == 0;
}

win::HDC SaverDC(win::HWND window) {
  SaverWindow* saver = Find(As<::HWND>(window));
  return saver != nullptr ? saver->dc : Watch(As<::HWND>(window));
}

bool IsSaverDC(win::HDC dc) {
  return dc != nullptr && std::any_of(saverWindows.begin(), saverWindows.end(),
                                      [dc](const auto& saver) { return saver->dc == dc; });
}

}  // namespace windows
