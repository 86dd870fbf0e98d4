/*
 * Shows frames by uploading what changed of an indexed surface and of the palette into two
 * textures, then drawing one rectangle through the palette program. Create sets up the context
 * under an error trap. Present then checks for a change, makes the context current, uploads, draws
 * and swaps, and records the source, region and palette as shown only once all that succeeded. The
 * first failure while presenting is kept as the loss reason; from then on lost() is true and
 * nothing more is drawn.
 */
#include "platform/emu/x11/gl_presenter.h"

#include <bit>
#include <cstdio>

#include "platform/emu/x11/x_errors.h"

namespace emu::x11 {
namespace {

// The system palette as RGBA texels that the window's framebuffer stores as
// exactly the pixels the software presenter writes: each channel as the
// visual holds it, widened to eight bits, so that GL's rounding to the
// channel's width gives it back.
void PaletteTexels(const VisualChoice& visual, std::uint8_t* texels) {
  PixelTable pixels;
  FillPixelTable(visual, pixels);
  const unsigned long masks[3] = {visual.visual->red_mask, visual.visual->green_mask,
                                  visual.visual->blue_mask};
  for (int i = 0; i < 256; ++i) {
    for (int c = 0; c < 3; ++c) {
      // Needs a visual whose three masks are not empty: an empty one would leave top at 0, and the
      // texel's value is divided by it.
      int shift = std::countr_zero(masks[c]);
      unsigned long top = masks[c] >> shift;
      unsigned long value = (pixels[i] & masks[c]) >> shift;
      // Adding half of top rounds to nearest. For a 5-bit channel holding 16, (16 * 255 + 15) / 31
      // = 132, and GL's way back, 132 * 31 / 255 = 16.05, rounds to 16 again.
      texels[4 * i + c] = static_cast<std::uint8_t>((value * 255 + top / 2) / top);
    }
    texels[4 * i + 3] = 255;
  }
}

// Bound to unit for good: the context has no other textures, and frees them with it.
void MakeTexture(GLenum unit, GLenum format, int width, int height) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glActiveTexture(unit);
  glBindTexture(GL_TEXTURE_2D, texture);
  // One texel a pixel, read where it is: nothing blends neighbours.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // ES 2 samples a texture whose sides are not powers of two only with clamped edges and without
  // mipmaps, and a window can have any size.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, format, GL_UNSIGNED_BYTE, nullptr);
}

std::string GlErrorText(GLenum code) {
  char text[32];
  std::snprintf(text, sizeof text, "GL ES error 0x%x", code);
  return text;
}

}  // namespace

std::unique_ptr<GlPresenter> GlPresenter::Create(const EglDisplay& egl, ::Window window,
                                                 const VisualChoice& visual, std::string* error) {
  std::optional<EGLConfig> config = egl.ConfigFor(XVisualIDFromVisual(visual.visual));
  if (!config) {
    *error = "EGL has no GL ES 2 configuration for the window's visual";
    return nullptr;
  }
  std::unique_ptr<GlPresenter> presenter(new GlPresenter(egl.handle(), visual));
  ErrorTrap trap(egl.xDisplay());  // EGL's own requests on the window
  bool started = presenter->Start(*config, window, error);
  // Looked at before started, because the server can refuse a request after EGL's call has already
  // reported success. This message replaces any that Start wrote.
  if (trap.Finish() != Success) {
    *error = "the X server refused EGL's requests on the window";
    return nullptr;
  }
  return started ? std::move(presenter) : nullptr;
}

GlPresenter::GlPresenter(EGLDisplay display, const VisualChoice& visual)
    : display_(display), visual_(visual) {}

// A step that fails leaves what was made so far in context_ and surface_, for the destructor to
// release.
bool GlPresenter::Start(EGLConfig config, ::Window window, std::string* error) {
  auto failed = [error](const char* call) {
    *error = std::string(call) + " failed (" + EglErrorName(eglGetError()) + ")";
    return false;
  };
  // eglCreateContext makes a context for the API bound in this thread, so the binding comes first.
  if (!eglBindAPI(EGL_OPENGL_ES_API)) return failed("eglBindAPI");
  // Without this attribute EGL would make an ES 1 context, which has no shaders.
  const EGLint version[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, version);
  if (context_ == EGL_NO_CONTEXT) return failed("eglCreateContext");
  surface_ = eglCreateWindowSurface(display_, config, static_cast<EGLNativeWindowType>(window), nullptr);
  if (surface_ == EGL_NO_SURFACE) return failed("eglCreateWindowSurface");
  if (!eglMakeCurrent(display_, surface_, surface_, context_)) return failed("eglMakeCurrent");
  const GLubyte* renderer = glGetString(GL_RENDERER);
  renderer_ = renderer ? reinterpret_cast<const char*>(renderer) : "";
  std::optional<PaletteProgram> program = BuildPaletteProgram(error);
  if (!program) return false;
  program_ = *program;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largestTexture_);
  // The indices are packed without padding. With the default alignment of 4, GL would step 104
  // bytes for each row of a texture 101 wide.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glDisable(GL_DITHER);  // on a 16-bit window it would change the colours
  glDisable(GL_BLEND);
  MakeTexture(GL_TEXTURE1, GL_RGBA, 256, 1);     // the palette
  MakeTexture(GL_TEXTURE0, GL_LUMINANCE, 1, 1);  // the indices, sized at the first frame
  eglSwapInterval(display_, 1);                  // the display's rate is the frame cap
  // GL keeps an error until it is read, so one check covers the setup calls above.
  if (GLenum code = glGetError(); code != GL_NO_ERROR) {
    *error = GlErrorText(code) + " while setting up";
    return false;
  }
  return true;
}

GlPresenter::~GlPresenter() {
  // A context that is still current would only be marked for destruction, so it is released first.
  if (eglGetCurrentContext() == context_)
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
  if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
}

// Only compares and records nothing, so asking does not affect a later Present, which asks again
// itself. Marks outside the visible part of the region do not count as a change.
bool GlPresenter::Changed(const Frame& frame) {
  if (!drawn_ || gdi::PaletteGeneration() != shownPalette_) return true;
  if (shownSurface_ != frame.surface || !SameRect(shownRegion_, frame.region)) return true;
  const gdi::SurfaceMarks& marks = gdi::Marks(*frame.surface);
  return MarksMissed(marks) || gdi::MarksTouch(marks, ClipToSurface(frame.region, *frame.surface));
}

void GlPresenter::Present(const Frame& frame) {
  const bool somethingChanged = Changed(frame);
  // Has to be read before shownClears_ moves on in the next line. With shownClears_ at 7, a count
  // of 8 means that the present marks cover all drawing since then; 9 means that some were cleared
  // without being read here.
  const bool missed = MarksMissed(gdi::Marks(*frame.surface));
  shownClears_ = gdi::Marks(*frame.surface).clears;
  if (!somethingChanged || lost() || !MakeCurrent()) return;
  EGLint width = 0, height = 0;
  eglQuerySurface(display_, surface_, EGL_WIDTH, &width);
  eglQuerySurface(display_, surface_, EGL_HEIGHT, &height);
  // Pixels are placed one to one, so a window that differs in size from the region cannot be
  // served.
  if (width != frame.region.right - frame.region.left || height != frame.region.bottom - frame.region.top)
    return Lose("the window was resized under it");

  std::uint64_t palette = gdi::PaletteGeneration();
  // Invalidate resets drawn_ but not paletteShown_: the texture keeps its palette when the window
  // loses its contents.
  if (!paletteShown_ || palette != shownPalette_) UploadPalette();
  bool sameSource = shownSurface_ == frame.surface && SameRect(shownRegion_, frame.region);
  win::RECT area = ClipToSurface(frame.region, *frame.surface);
  if (area.left < area.right && area.top < area.bottom)
    UploadIndices(*frame.surface, area, !sameSource || missed);
  // UploadIndices reports a texture that is too large only through Lose.
  if (lost()) return;
  Draw(frame.region, area, width, height);
  if (!eglSwapBuffers(display_, surface_)) return Lose("eglSwapBuffers: " + EglErrorName(eglGetError()));
  // Also catches errors from the uploads and the drawing, before the frame is counted as shown.
  if (GLenum code = glGetError(); code != GL_NO_ERROR) return Lose(GlErrorText(code));
  ++uploads_.frames;
  shownSurface_ = frame.surface;
  shownRegion_ = frame.region;
  shownPalette_ = palette;
  paletteShown_ = drawn_ = true;
}

bool GlPresenter::MakeCurrent() {
  // Each presenter has a context of its own, so another one may be current in this thread.
  if (eglGetCurrentContext() == context_ && eglGetCurrentSurface(EGL_DRAW) == surface_) return true;
  if (eglMakeCurrent(display_, surface_, surface_, context_)) return true;
  Lose("eglMakeCurrent: " + EglErrorName(eglGetError()));
  return false;
}

void GlPresenter::UploadPalette() {
  std::uint8_t texels[kPaletteBytes];
  PaletteTexels(visual_, texels);
  glActiveTexture(GL_TEXTURE1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 256, 1, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  ++uploads_.palettes;
}

// A new source or size sends every row, as do marks missed; else only the
// rows marked as drawn.
void GlPresenter::UploadIndices(gdi::Surface& surface, const win::RECT& area, bool everything) {
  int width = area.right - area.left, height = area.bottom - area.top;
  glActiveTexture(GL_TEXTURE0);
  if (width != textureWidth_ || height != textureHeight_) {
    if (width > largestTexture_ || height > largestTexture_)
      return Lose("the window is larger than GL's largest texture, " + std::to_string(largestTexture_));
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, width, height, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, nullptr);
    textureWidth_ = width;
    textureHeight_ = height;
    // The new storage has undefined contents, so the marked rows alone would not fill it.
    everything = true;
  }
  TakeChangedRows(surface, area, everything, shownIndices_, changedRows_);
  for (const RowRun& run : changedRows_) {
    int rows = run.last - run.first;
    // Rows are sent whole even where only a part was marked; shownIndices_ supplies the rest. The
    // run {3, 5} at width 200 sends 2 rows from offset 600.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, run.first, width, rows, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                    shownIndices_.data() + static_cast<std::size_t>(run.first) * width);
    uploads_.rows += static_cast<std::uint64_t>(rows);
    uploads_.rowBytes += static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(width);
  }
}

// The surface's part at its place in the window; around it (a window partly
// off the screen) the window's black.
void GlPresenter::Draw(const win::RECT& region, const win::RECT& area, int windowWidth, int windowHeight) {
  static const GLfloat kCorners[] = {0, 0, 1, 0, 0, 1, 1, 1};
  int width = area.right - area.left, height = area.bottom - area.top;
  if (!SameRect(region, area)) {
    glViewport(0, 0, windowWidth, windowHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // An empty area leaves the window black, as it was cleared above. Otherwise, for a window 100
  // high with region.top at -20 and 80 rows visible, the viewport's y is 100 - 20 - 80 = 0, the
  // window's lowest part.
  if (width <= 0 || height <= 0) return;
  // GL counts rows from the bottom.
  glViewport(area.left - region.left, windowHeight - (area.top - region.top) - height, width, height);
  // With no buffer object bound, GL reads kCorners from memory during the draw call.
  glVertexAttribPointer(static_cast<GLuint>(program_.corner), 2, GL_FLOAT, GL_FALSE, 0, kCorners);
  glEnableVertexAttribArray(static_cast<GLuint>(program_.corner));
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// Later failures may only follow from the first, so its reason stays. The reason must not be
// empty, since lost() tests the text.
void GlPresenter::Lose(const std::string& reason) {
  if (lossReason_.empty()) lossReason_ = reason;
}

}  // namespace emu::x11
