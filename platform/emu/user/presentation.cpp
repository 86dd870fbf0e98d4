#include "platform/emu/user/presentation.h"

#include "platform/emu/user/display.h"
#include "platform/gdi/frame_pace.h"
#include "platform/emu/user/window_table.h"

namespace emu {
namespace {

bool requested = false;
bool presentedOnce = false;
std::uint64_t shownSurface = 0;
std::uint64_t shownPalette = 0;
win::DWORD lastPresentation = 0;
int presentations = 0;

bool PaletteStepped() { return gdi::PaletteGeneration() != shownPalette; }

bool Changed() {
  return requested || !presentedOnce || ScreenSurface().generation != shownSurface || PaletteStepped();
}

// A new window shows at once, as does everything on a display with no rate
// of its own (the headless one); else at the pace of gdi::FrameWait.
win::DWORD WaitLeft() {
  const win::DWORD refresh = CurrentDisplay().FrameIntervalMs();
  if (requested || !presentedOnce || refresh == 0) return 0;
  return gdi::FrameWait(PaletteStepped(), win::GetTickCount() - lastPresentation, refresh);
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
  // Counts rounds, not windows. What follows is recorded even when no window was shown, so the
  // same change is not tried again; a new native window therefore needs RequestPresentation.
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
