/*
 * Binds EGL to an open X connection, picks window configurations by X visual, and asks EGL what
 * kind of devices it has. Open initialises the display and pins the libraries that this loads; the
 * object then ends that initialisation on destruction. The X connection stays the caller's and has
 * to outlive the object. EglHasOnlySoftwareDevices needs no EglDisplay, so it can be asked before
 * one is opened.
 */
#include "platform/emu/x11/egl_display.h"

#include <EGL/eglext.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace emu::x11 {
namespace {

// A failed query leaves the 0, which Extras counts as no extra buffer.
EGLint Attribute(EGLDisplay display, EGLConfig config, EGLint name) {
  EGLint value = 0;
  eglGetConfigAttrib(display, config, name, &value);
  return value;
}

// Buffers the presenter never uses cost memory on every frame.
EGLint Extras(EGLDisplay display, EGLConfig config) {
  return Attribute(display, config, EGL_DEPTH_SIZE) + Attribute(display, config, EGL_STENCIL_SIZE) +
         Attribute(display, config, EGL_SAMPLES);
}

std::vector<std::string> LoadedLibraries() {
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* list) {
        // The main program is listed with an empty name and is skipped.
        if (info->dlpi_name != nullptr && *info->dlpi_name != '\0')
          static_cast<std::vector<std::string>*>(list)->push_back(info->dlpi_name);
        // Any value but 0 would end the walk at this library.
        return 0;
      },
      &names);
  return names;
}

// The driver that initialising a display loads stays loaded to the end: a
// later display reuses it, and what it keeps for the process stays
// reachable, not reported as leaked after it was unloaded.
void KeepLoaded(const std::vector<std::string>& before) {
  // Pins only what is missing from before. RTLD_NOLOAD loads nothing new, but lets RTLD_NODELETE
  // be added to a library already in memory; that flag outlasts the handle, which is why the
  // handle is not kept.
  for (const std::string& name : LoadedLibraries()) {
    if (std::find(before.begin(), before.end(), name) == before.end())
      dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  }
}

}  // namespace

std::unique_ptr<EglDisplay> EglDisplay::Open(::Display* display, std::string* error) {
  EGLDisplay egl = eglGetPlatformDisplay(EGL_PLATFORM_X11_KHR, display, nullptr);
  if (egl == EGL_NO_DISPLAY) {
    *error = "EGL has no display for X11 (" + EglErrorName(eglGetError()) + ")";
    return nullptr;
  }
  EGLint major = 0, minor = 0;
  // Has to be taken before eglInitialize, or the driver would already be in the list and
  // KeepLoaded would pass over it.
  std::vector<std::string> loaded = LoadedLibraries();
  if (!eglInitialize(egl, &major, &minor)) {
    *error = "EGL could not be initialised on the X display (" + EglErrorName(eglGetError()) + ")";
    return nullptr;
  }
  KeepLoaded(loaded);
  return std::unique_ptr<EglDisplay>(new EglDisplay(egl, display));
}

EglDisplay::~EglDisplay() {
  // A context that is still current would outlive eglTerminate, so it is released first.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglTerminate(display_);
  eglReleaseThread();
}

std::optional<EGLConfig> EglDisplay::ConfigFor(VisualID visual) const {
  const EGLint wanted[] = {
      EGL_SURFACE_TYPE,   EGL_WINDOW_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_CONFORMANT,
      EGL_OPENGL_ES2_BIT, EGL_NONE};
  EGLint count = 0;
  // This call only counts the matches, to size the vector; the next one fills it.
  if (!eglChooseConfig(display_, wanted, nullptr, 0, &count) || count <= 0) return std::nullopt;
  std::vector<EGLConfig> configs(static_cast<std::size_t>(count));
  eglChooseConfig(display_, wanted, configs.data(), count, &count);
  std::optional<EGLConfig> best;
  for (EGLConfig config : configs) {
    // eglChooseConfig ignores EGL_NATIVE_VISUAL_ID as a criterion, so the visual is compared here.
    if (static_cast<VisualID>(Attribute(display_, config, EGL_NATIVE_VISUAL_ID)) != visual) continue;
    // A configuration with 24 depth and 8 stencil bits scores 32 and loses to one with none. On a
    // tie the earlier one stays, which keeps EGL's own order of preference.
    if (!best || Extras(display_, config) < Extras(display_, *best)) best = config;
  }
  return best;
}

bool EglHasOnlySoftwareDevices() {
  const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  // The string is null when EGL has no client extensions; false then means unknown, not that there
  // is hardware.
  if (extensions == nullptr || std::strstr(extensions, "EGL_EXT_device_enumeration") == nullptr) return false;
  auto queryDevices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
  auto queryString =
      reinterpret_cast<PFNEGLQUERYDEVICESTRINGEXTPROC>(eglGetProcAddress("eglQueryDeviceStringEXT"));
  EGLDeviceEXT devices[16];
  EGLint count = 0;
  if (queryDevices == nullptr || queryString == nullptr || !queryDevices(16, devices, &count)) return false;
  for (EGLint i = 0; i < count; ++i) {
    const char* named = queryString(devices[i], EGL_EXTENSIONS);
    // One device without the software mark settles the answer. With a count of 0 the loop is
    // skipped and the result is true.
    if (named == nullptr || std::strstr(named, "EGL_MESA_device_software") == nullptr) return false;
  }
  return true;
}

std::string EglErrorName(EGLint code) {
  static constexpr std::array<const char*, 15> kNames = {
      "EGL_SUCCESS",       "EGL_NOT_INITIALIZED", "EGL_BAD_ACCESS",        "EGL_BAD_ALLOC",
      "EGL_BAD_ATTRIBUTE", "EGL_BAD_CONFIG",      "EGL_BAD_CONTEXT",       "EGL_BAD_CURRENT_SURFACE",
      "EGL_BAD_DISPLAY",   "EGL_BAD_MATCH",       "EGL_BAD_NATIVE_PIXMAP", "EGL_BAD_NATIVE_WINDOW",
      "EGL_BAD_PARAMETER", "EGL_BAD_SURFACE",     "EGL_CONTEXT_LOST"};
  // The codes run on from EGL_SUCCESS, 0x3000, in the order of kNames: 0x3009 gives index 9,
  // EGL_BAD_MATCH. Codes outside the table are printed in hex.
  if (code >= EGL_SUCCESS && code < EGL_SUCCESS + static_cast<EGLint>(kNames.size()))
    return kNames[static_cast<std::size_t>(code - EGL_SUCCESS)];
  char text[32];
  std::snprintf(text, sizeof text, "EGL error 0x%x", static_cast<unsigned>(code));
  return text;
}

}  // namespace emu::x11
