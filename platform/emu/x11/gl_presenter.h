// Shows a region of an indexed surface in an X window with OpenGL ES 2: the
// indices and the system palette are textures, and a fragment shader looks
// each pixel's colour up. A palette change sends the 1 KB palette; drawing
// sends the rows it changed, at a byte a pixel. The window gets the very
// pixel values that the software presenter would put.
#pragma once

#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/emu/x11/changed_rows.h"
#include "platform/emu/x11/egl_display.h"
#include "platform/emu/x11/palette_program.h"
#include "platform/emu/x11/visual.h"
#include "platform/emu/x11/window_presenter.h"

namespace emu::x11 {

// What a presenter sent to the graphics card.
struct Uploads {
  std::uint64_t frames = 0;
  std::uint64_t palettes = 0;  // of kPaletteBytes each
  std::uint64_t rows = 0;      // of the indices' texture
  std::uint64_t rowBytes = 0;
};

constexpr std::uint64_t kPaletteBytes = 256 * 4;

class GlPresenter final : public WindowPresenter {
 public:
  // For a true-colour visual. Null with *error when this window cannot be
  // shown through GL ES 2 here.
  static std::unique_ptr<GlPresenter> Create(const EglDisplay& egl, ::Window window,
                                             const VisualChoice& visual, std::string* error);
  ~GlPresenter() override;
  GlPresenter(const GlPresenter&) = delete;
  GlPresenter& operator=(const GlPresenter&) = delete;

  const std::string& renderer() const { return renderer_; }  // as GL_RENDERER names it
  const Uploads& uploads() const { return uploads_; }
  const std::string& lossReason() const { return lossReason_; }

  void Invalidate() override { drawn_ = false; }
  bool Changed(const Frame& frame) override;
  void Present(const Frame& frame) override;
  bool HandleEvent(const XEvent&) override { return false; }
  bool lost() const override { return !lossReason_.empty(); }

 private:
  GlPresenter(EGLDisplay display, const VisualChoice& visual);
  bool Start(EGLConfig config, ::Window window, std::string* error);
  bool MakeCurrent();
  void UploadPalette();
  void UploadIndices(gdi::Surface& surface, const win::RECT& area, bool everything);
  bool MarksMissed(const gdi::SurfaceMarks& marks) const { return marks.clears > shownClears_ + 1; }
  void Draw(const win::RECT& region, const win::RECT& area, int windowWidth, int windowHeight);
  void Lose(const std::string& reason);

  EGLDisplay display_;
  VisualChoice visual_;
  EGLContext context_ = EGL_NO_CONTEXT;
  EGLSurface surface_ = EGL_NO_SURFACE;
  PaletteProgram program_;
  GLint largestTexture_ = 0;
  std::string renderer_;
  std::string lossReason_;
  Uploads uploads_;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  std::vector<std::uint8_t> shownIndices_;  // what the texture holds, row after row
  std::vector<RowRun> changedRows_;
  const gdi::Surface* shownSurface_ = nullptr;
  std::uint64_t shownClears_ = 0;  // the surface's marks.clears at the last presentation
  std::uint64_t shownPalette_ = 0;
  bool paletteShown_ = false;
  win::RECT shownRegion_{};
  bool drawn_ = false;  // since the window last lost its contents
};

}  // namespace emu::x11
