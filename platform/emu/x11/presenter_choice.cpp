/*
 * Decides for each window whether OpenGL ES or the software presenter draws it, and says why when
 * verbose. An indexed visual or a request for cpu settles it at once. Otherwise TryGl runs for the
 * first window, and its outcome, kept in glChosen_ and cpuReason_, steers the windows after it.
 * One EGL display is opened on demand and shared by the windows. When a GL presenter is lost,
 * Replace turns later windows to software too.
 */
#include "platform/emu/x11/presenter_choice.h"

#include <cstdio>
#include <cstring>

#include "platform/emu/x11/gl_presenter.h"
#include "platform/emu/x11/presenter.h"
#include "platform/emu/x11/x_errors.h"

namespace emu::x11 {

// The match is exact and case-sensitive, so "GL" is refused. *error is written only on refusal,
// and must not be null then.
std::optional<PresenterRequest> ParsePresenterRequest(const char* value, std::string* error) {
  if (value == nullptr || *value == '\0') return PresenterRequest::kAny;
  if (std::strcmp(value, "gl") == 0) return PresenterRequest::kGl;
  if (std::strcmp(value, "cpu") == 0) return PresenterRequest::kCpu;
  *error = "QUELLIX_PRESENTER is gl or cpu, not '" + std::string(value) + "'";
  return std::nullopt;
}

// Mesa's llvmpipe, softpipe and swrast, the Vulkan one beneath GL (lavapipe
// under zink), SwiftShader, and WARP under Mesa's D3D12 driver.
bool IsSoftwareRenderer(const std::string& renderer) {
  static const char* const kSoftware[] = {
      "llvmpipe",    "softpipe",           "swrast", "software rasterizer", "lavapipe",
      "swiftshader", "basic render driver"};
  std::string lower;
  // Folds ASCII letters only, whatever the locale, since the names above are in lower case: 'L'
  // (76) becomes 76 - 65 + 97 = 108, 'l'.
  for (char c : renderer) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  for (const char* name : kSoftware) {
    if (lower.find(name) != std::string::npos) return true;
  }
  return false;
}

PresenterChoice::PresenterChoice(::Display* display, const PresenterOptions& options)
    : display_(display), options_(options) {}

PresenterChoice::~PresenterChoice() = default;

std::unique_ptr<WindowPresenter> PresenterChoice::ForWindow(::Window window, const VisualChoice& visual) {
  bool askedForGl = options_.request == PresenterRequest::kGl;
  // Tested before the request, so an indexed visual gets the software presenter even when gl was
  // asked for; that override is reported without verbose too.
  if (visual.indexed) {
    if (askedForGl) {
      std::fputs(
          "quellix: QUELLIX_PRESENTER=gl does not apply: the 8-bit PseudoColor screen shows the "
          "palette through its colormap\n",
          stderr);
    }
    Say("presenter: cpu, through the colormap of the 8-bit PseudoColor screen");
    return Software(window, visual);
  }
  if (options_.request == PresenterRequest::kCpu) {
    Say("presenter: cpu, as QUELLIX_PRESENTER asks");
    return Software(window, visual);
  }
  // Undecided counts as yes, so the first window tries GL. After a false, TryGl is skipped and
  // cpuReason_ still holds the reason found earlier.
  if (glChosen_.value_or(true)) {
    if (std::unique_ptr<WindowPresenter> gl = TryGl(window, visual)) return gl;
  }
  Say("presenter: cpu, since " + cpuReason_);
  return Software(window, visual);
}

// Unasked, GL serves only on a hardware renderer; asked, it must serve. A
// software renderer is found without loading it where EGL can tell, unless
// verbose wants its name.
std::unique_ptr<WindowPresenter> PresenterChoice::TryGl(::Window window, const VisualChoice& visual) {
  bool askedForGl = options_.request == PresenterRequest::kGl;
  if (!askedForGl && !options_.verbose && EglHasOnlySoftwareDevices()) {
    cpuReason_ = "EGL renders on the CPU only";
    glChosen_ = false;
    return nullptr;
  }
  std::string error;
  // Opened once and kept for later windows. If this fails, Create is not called and error keeps
  // the reason from Open.
  if (!egl_) egl_ = EglDisplay::Open(display_, &error);
  std::unique_ptr<GlPresenter> gl = egl_ ? GlPresenter::Create(*egl_, window, visual, &error) : nullptr;
  if (gl && (askedForGl || !IsSoftwareRenderer(gl->renderer()))) {
    glChosen_ = true;
    Say("presenter: gl, renderer " + gl->renderer() + (askedForGl ? ", as QUELLIX_PRESENTER asks" : ""));
    return gl;
  }
  // With gl asked for, this point is reached only when gl is null, so error tells what Open or
  // Create reported.
  if (askedForGl) EndRun("QUELLIX_PRESENTER=gl, but OpenGL ES 2 cannot show the saver here: " + error);
  cpuReason_ = gl ? "the renderer " + gl->renderer() + " is a software rasteriser" : error;
  // Only this window falls back: glChosen_ stays true, and the next window tries GL again.
  if (usesGl()) return nullptr;  // other windows show through GL: EGL stays
  glChosen_ = false;
  // The presenter was created from *egl_, so it goes before the display does.
  gl.reset();
  egl_.reset();  // what can be freed of the driver
  return nullptr;
}

// The caller still owns lost and must dispose of it. egl_ is kept, unlike after a failed first
// try, because other windows may still show through it.
std::unique_ptr<WindowPresenter> PresenterChoice::Replace(const WindowPresenter& lost, ::Window window,
                                                          const VisualChoice& visual) {
  Retire(lost);
  const auto* gl = dynamic_cast<const GlPresenter*>(&lost);
  std::fprintf(stderr, "quellix: the GL ES presenter stopped (%s); the software presenter goes on\n",
               gl ? gl->lossReason().c_str() : "lost");
  glChosen_ = false;  // what failed once may fail again
  cpuReason_ = "the GL ES presenter stopped";
  return Software(window, visual);
}

// Does nothing for a software presenter, which has no upload counts.
void PresenterChoice::Retire(const WindowPresenter& presenter) const {
  const auto* gl = dynamic_cast<const GlPresenter*>(&presenter);
  if (gl == nullptr) return;
  const Uploads& sent = gl->uploads();
  char text[256];
  std::snprintf(text, sizeof text,
                "GL ES presenter: %llu frames; %llu palettes of %llu bytes; %llu rows of indices, %llu bytes",
                static_cast<unsigned long long>(sent.frames), static_cast<unsigned long long>(sent.palettes),
                static_cast<unsigned long long>(kPaletteBytes), static_cast<unsigned long long>(sent.rows),
                static_cast<unsigned long long>(sent.rowBytes));
  Say(text);
}

std::unique_ptr<WindowPresenter> PresenterChoice::Software(::Window window,
                                                           const VisualChoice& visual) const {
  return std::make_unique<Presenter>(display_, window, visual);
}

void PresenterChoice::Say(const std::string& message) const {
  if (options_.verbose) std::fprintf(stderr, "quellix: %s\n", message.c_str());
}

}  // namespace emu::x11
