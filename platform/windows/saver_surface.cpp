/*
 * Gives each saver window an indexed drawing surface and copies what changed in it to the screen.
 * The first SaverDC call for a window makes the surface and its context, puts WatchSaverWindow in
 * front of the window's own procedure and adds an entry to saverWindows, where later calls find
 * it. One timer shared by the entries presents surfaces as frames fall due, while the watcher
 * handles resizing, repainting and removal. Timer callbacks arrive through the thread's message
 * loop, so timed frames appear only while messages are dispatched.
 */
#include "platform/windows/saver_surface.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/gdi/device.h"
#include "platform/windows/dib_presenter.h"
#include "platform/windows/native.h"

using native::As;

namespace windows {
namespace {

struct SaverWindow {
  ::HWND window = nullptr;
  ::WNDPROC platformProc = nullptr;  // the window's procedure before we watched it
  gdi::Surface surface;
  win::HDC dc = nullptr;
  DibPresenter presenter;
};

// Entries are held by pointer because the context is created with the address of its entry's
// surface, and SaverSurface hands that address out: growing the vector must not move them.
std::vector<std::unique_ptr<SaverWindow>> saverWindows;
UINT_PTR showTimer = 0;
UINT refreshMs = 0;  // the display's, asked once when the timer starts

SaverWindow* Find(::HWND window) {
  for (auto& saver : saverWindows) {
    if (saver->window == window) return saver.get();
  }
  return nullptr;
}

// The display's refresh interval; 0 and 1 mean its default rate. The timer
// looks at that rate whether a frame is due (gdi::FrameWait).
UINT RefreshIntervalMs() {
  constexpr int kDefaultRefreshRate = 60;
  ::HDC screen = ::GetDC(nullptr);
  const int refresh = ::GetDeviceCaps(screen, VREFRESH);
  ::ReleaseDC(nullptr, screen);
  const int rate = refresh > 1 ? refresh : kDefaultRefreshRate;
  // Rounded up to whole milliseconds: 60 Hz gives 1059 / 60 = 17, where plain division would give
  // 16, shorter than a frame.
  return UINT((1000 + rate - 1) / rate);
}

void CALLBACK ShowChangedSurfaces(::HWND, UINT, UINT_PTR, DWORD) {
  for (auto& saver : saverWindows) {
    if (saver->presenter.Due(saver->surface, ::GetTickCount(), refreshMs))
      saver->presenter.Present(saver->surface, saver->window);
  }
}

void Resize(SaverWindow& saver, int width, int height) {
  gdi::Surface& surface = saver.surface;
  if (surface.width == width && surface.height == height) return;
  gdi::ResizeSurface(surface, width, height);
  saver.presenter.Resize(surface.width, surface.height);
  // The context was created with an empty area, so it has to be given the new size after each
  // change of the surface.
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
  if (message == WM_PAINT) saver->presenter.PresentAll(saver->surface, window);
  // WM_NCDESTROY is the last message a window gets, and its own procedure has already had it. The
  // entry is freed here, so saver must not be used afterwards.
  if (message == WM_NCDESTROY) Forget(window);
  return result;
}

win::HDC Watch(::HWND window) {
  auto saver = std::make_unique<SaverWindow>();
  saver->window = window;
  saver->dc = gdi::CreateSurfaceDC(&saver->surface, {0, 0}, {0, 0, 0, 0});
  // Nothing is hooked or stored yet, so a later SaverDC call for this window tries again.
  if (saver->dc == nullptr) return nullptr;
  ::RECT client{};
  ::GetClientRect(window, &client);
  Resize(*saver, client.right, client.bottom);
  saver->platformProc = reinterpret_cast<::WNDPROC>(
      ::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WatchSaverWindow)));
  if (showTimer == 0) {
    refreshMs = RefreshIntervalMs();
    showTimer = ::SetTimer(nullptr, 0, refreshMs, &ShowChangedSurfaces);
  }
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

gdi::Surface* SaverSurface(win::HWND window) {
  SaverWindow* saver = Find(As<::HWND>(window));
  return saver != nullptr ? &saver->surface : nullptr;
}

}  // namespace windows
