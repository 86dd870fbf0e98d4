// EGL on the saver's X connection, initialised once for all its windows:
// the configuration that renders OpenGL ES 2 into a window of a visual, and
// EGL's errors in words.
#pragma once

#include <EGL/egl.h>
#include <X11/Xlib.h>

#include <memory>
#include <optional>
#include <string>

namespace emu::x11 {

class EglDisplay {
 public:
  // Null with *error when EGL cannot serve this X display.
  static std::unique_ptr<EglDisplay> Open(::Display* display, std::string* error);
  ~EglDisplay();
  EglDisplay(const EglDisplay&) = delete;
  EglDisplay& operator=(const EglDisplay&) = delete;

  EGLDisplay handle() const { return display_; }
  ::Display* xDisplay() const { return xDisplay_; }
  // A configuration whose window surfaces have this visual; nullopt when none has.
  std::optional<EGLConfig> ConfigFor(VisualID visual) const;

 private:
  EglDisplay(EGLDisplay display, ::Display* xDisplay) : display_(display), xDisplay_(xDisplay) {}

  EGLDisplay display_;
  ::Display* xDisplay_;
};

// True when every device EGL lists renders on the CPU (Mesa's software
// device), or it lists none: asked without loading any driver, which costs a
// software renderer some 50 MB. False when EGL cannot tell.
bool EglHasOnlySoftwareDevices();

// "EGL_BAD_MATCH" and the like, for eglGetError's codes.
std::string EglErrorName(EGLint code);

}  // namespace emu::x11
