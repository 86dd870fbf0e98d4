#include "platform/emu/user/presentation.h"

#include "platform/emu/kernel/clock.h"
#include "platform/emu/user/display.h"
#include "platform/emu/user/window_table.h"

namespace emu {
namespace {

bool requested = false;
bool presentedOnce = false;
std::uint64_t shownSurface = 0;
std::uint64_t shownPalette = 0;
win::DWORD lastPresentation = 0;
int presentations = 0;

bool Changed() {
  return requested || !presentedOnce || ScreenSurface().generation != shownSurface ||
         gdi::PaletteGeneration() != shownPalette;
}

// Time counts only on the real clock; a virtual one shows every change.
win::DWORD WaitLeft() {
  win::DWORD interval = CurrentDisplay().FrameIntervalMs();
  if (!interval || !presentedOnce || IsVirtualClock()) return 0;
  win::DWORD since = win::GetTickCount() - lastPresentation;
  return since >= interval ? 0 : interval - since;
}

}  // namespace

void PresentChanges() {
  if (!Changed() || WaitLeft() > 0) return;
  gdi::Surface& screen = ScreenSurface();
  gdi::ResolveSurface(screen);
  bool shown = false;
  for (const auto& [id, window] : AllWindows()) {
    if (!window->hasNativeWindow || !IsShown(*window)) continue;
    CurrentDisplay().Present(id, screen, ScreenRectOf(*window));
    shown = true;
  }
  gdi::ClearMarks(screen);  // every window over the screen has seen them
  presentations += shown;
  requested = false;
  presentedOnce = true;
  shownSurface = screen.generation;
  shownPalette = gdi::PaletteGeneration();
  lastPresentation = win::GetTickCount();
}

void RequestPresentation() { requested = true; }

std::optional<win::DWORD> PresentationDelay() {
  if (!Changed()) return std::nullopt;
  return WaitLeft();
}

int PresentationCount() { return presentations; }

void ResetPresentation() {
  requested = presentedOnce = false;
  shownSurface = shownPalette = 0;
  lastPresentation = 0;
  presentations = 0;
}

}  // namespace emu
