// Which presenter shows each of the saver's windows. QUELLIX_PRESENTER=gl or
// cpu forces one; unset, the GL ES presenter serves only where EGL renders
// on a graphics card: a rasteriser on the CPU does the palette lookup at a
// higher cost than the software presenter. On an 8-bit PseudoColor screen
// the software presenter shows the palette through the colormap.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/emu/x11/egl_display.h"
#include "platform/emu/x11/visual.h"
#include "platform/emu/x11/window_presenter.h"

namespace emu::x11 {

enum class PresenterRequest { kAny, kGl, kCpu };

// QUELLIX_PRESENTER's value (null or empty: kAny); nullopt with *error for
// anything else.
std::optional<PresenterRequest> ParsePresenterRequest(const char* value, std::string* error);

// True for the names (GL_RENDERER) of the rasterisers that run on the CPU.
bool IsSoftwareRenderer(const std::string& renderer);

struct PresenterOptions {
  PresenterRequest request = PresenterRequest::kAny;
  bool verbose = false;  // say the choice, the renderer and the uploads on stderr
};

class PresenterChoice {
 public:
  PresenterChoice(::Display* display, const PresenterOptions& options);
  ~PresenterChoice();
  PresenterChoice(const PresenterChoice&) = delete;
  PresenterChoice& operator=(const PresenterChoice&) = delete;

  // For a new window of ours, of that visual. Ends the run when GL was asked
  // for and cannot serve the window.
  std::unique_ptr<WindowPresenter> ForWindow(::Window window, const VisualChoice& visual);
  // The software presenter in place of one that was lost, said on stderr.
  std::unique_ptr<WindowPresenter> Replace(const WindowPresenter& lost, ::Window window,
                                           const VisualChoice& visual);
  // A window goes: with verbose, what its GL presenter uploaded.
  void Retire(const WindowPresenter& presenter) const;
  bool usesGl() const { return glChosen_.value_or(false); }

 private:
  std::unique_ptr<WindowPresenter> TryGl(::Window window, const VisualChoice& visual);
  std::unique_ptr<WindowPresenter> Software(::Window window, const VisualChoice& visual) const;
  void Say(const std::string& message) const;

  ::Display* display_;
  PresenterOptions options_;
  std::unique_ptr<EglDisplay> egl_;
  std::optional<bool> glChosen_;  // decided at the first window
  std::string cpuReason_;
};

}  // namespace emu::x11
