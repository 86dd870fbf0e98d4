/*
 * Drives the scene from the messages of its window. An erasure starts a scene, timer messages
 * advance it and destruction ends it; creation, destruction and messages not handled here go on to
 * HostDefaultProc. The start fills the device context, client size and settings that the steps
 * read later. paletteReady tells the timer path whether there is a scene to step, and timerMark
 * tells the destruction path whether there is one to tear down.
 */
#include "scene/scene_driver.h"

#include "host/default_handling.h"
#include "palette/palette_state.h"
#include "random/random.h"
#include "scene/scene.h"
#include "settings/settings_store.h"

using namespace win;

HWND sceneWindow;
std::uint16_t timerMark;

namespace {

constexpr int kStepsPerTimerMessage = 5;
constexpr UINT kTimerPeriodMs = 1;
constexpr LONG kCornerSize = 30;

// The order matters: the black fill needs the context and size, ReadSettings needs the loaded
// strings, and RestartScene needs all of these.
void StartScene(HWND window) {
  AcquireDrawingArea(window);
  ClearToBlack();
  LoadSettingStrings();
  ReadSettings();
  RestartScene();
  // Same window and id: this replaces a timer set by an earlier erasure.
  timerMark = LOWORD(SetTimer(window, 0, kTimerPeriodMs, nullptr));
}

void StepFiveTimes() {
  // A timer message that is not ours (none has been set yet) finds no scene.
  if (!paletteReady) return;
  for (int step = 0; step < kStepsPerTimerMessage; ++step) StepScene();
}

}  // namespace

void AcquireDrawingArea(HWND window) {
  SeedRandom(GetTickCount() & 0xFFFF);
  sceneWindow = window;
  sceneDC = GetDC(sceneWindow);
  RECT client{};
  GetClientRect(sceneWindow, &client);
  saverSettings.Width = client.right;
  saverSettings.Height = client.bottom;
}

int IsCursorInCorner() {
  HWND desktop = GetDesktopWindow();
  HDC desktopDC = GetDC(desktop);
  POINT cursor{};
  SetCapture(desktop);
  GetCursorPos(&cursor);
  ReleaseCapture();
  // On a screen 640 wide the test is 609 < x, so the last 30 columns count, and likewise the last
  // 30 rows.
  int inCorner = GetDeviceCaps(desktopDC, HORZRES) - (kCornerSize + 1) < cursor.x &&
                 GetDeviceCaps(desktopDC, VERTRES) - (kCornerSize + 1) < cursor.y;
  ReleaseDC(desktop, desktopDC);
  return inCorner;
}

void TearDownScene() {
  ClearToBlack();
  DestroyPaletteState(sceneState.scenePalette);
  ReleaseDC(sceneWindow, sceneDC);
  // Later timer messages now do nothing, and the next set-up creates a new palette state.
  paletteReady = 0;
}

LRESULT SceneWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      // Returning -1 from WM_CREATE makes the window's creation fail.
      if (IsCursorInCorner()) return -1;
      break;
    case WM_ERASEBKGND:
      StartScene(window);
      return 0;
    case WM_TIMER:
      StepFiveTimes();
      return 0;
    case WM_DESTROY:
      if (timerMark != 0) {
        KillTimer(window, timerMark);
        TearDownScene();
      }
      break;
  }
  return HostDefaultProc(window, message, wParam, lParam);
}
