/*
 * Writes an animated GIF through giflib to a stdio stream that the caller provides. Begin puts the
 * header and the loop extension, each AddFrame a delay, a colour table and a full screen of
 * pixels, and End the trailer. Begin must have succeeded before a frame is added, and no frame may
 * follow End, which gives up the handle.
 */
#include "tools/quellix-render/gif_output.h"

namespace {

// giflib compares the count returned with the length it asked for, so a short write comes back as
// an error of the EGif call that caused it.
int WriteToFile(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* file = static_cast<std::FILE*>(gif->UserData);
  return int(std::fwrite(bytes, 1, std::size_t(length), file));
}

// The application extension that makes viewers loop the animation for ever.
bool PutLoopForever(GifFileType* gif) {
  static const char kApplication[] = "NETSCAPE2.0";
  static const GifByteType kLoopCount[] = {1, 0, 0};  // sub-block 1, count 0: for ever
  return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, kApplication) == GIF_OK &&
         EGifPutExtensionBlock(gif, 3, kLoopCount) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
}

// The control block applies to the image after it, so it goes out before the image descriptor.
bool PutDelay(GifFileType* gif, int delayCentiseconds) {
  GraphicsControlBlock control{DISPOSE_DO_NOT, false, delayCentiseconds, NO_TRANSPARENT_COLOR};
  GifByteType extension[4];
  std::size_t length = EGifGCBToExtension(&control, extension);
  return EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK;
}

}  // namespace

GifWriter::~GifWriter() {
  // Still set only when End was not called, as after a failed run; nobody is left to take an
  // error.
  if (gif_) EGifCloseFile(gif_, nullptr);
}

bool GifWriter::Failed(const char* what, int code, std::string& error) {
  error = std::string("cannot write the GIF (") + what + "): " + GifErrorString(code);
  return false;
}

bool GifWriter::Begin(std::FILE* file, int width, int height, std::uint32_t fps, std::string& error) {
  fps_ = fps;
  int code = 0;
  gif_ = EGifOpen(file, WriteToFile, &code);
  if (!gif_) return Failed("open", code, error);
  // Selects GIF89a, the version with extensions; it must be set before the screen descriptor,
  // which writes the signature.
  EGifSetGifVersion(gif_, true);
  if (EGifPutScreenDesc(gif_, width, height, 8, 0, nullptr) != GIF_OK || !PutLoopForever(gif_))
    return Failed("header", gif_->Error, error);
  return true;
}

// Delays are whole hundredths: each frame lasts until the next one's time,
// rounded down, so the animation keeps the virtual clock's pace.
bool GifWriter::AddFrame(const Picture& picture, std::uint64_t frame, std::string& error) {
  // At 30 fps frames 1, 2 and 3 last 3, 4 and 3 hundredths, since 100, 200, 300 and 400 over 30
  // round down to 3, 6, 10 and 13.
  int delayCentiseconds = int((frame + 1) * 100 / fps_ - frame * 100 / fps_);
  GifColorType table[256];
  for (int i = 0; i < 256; ++i) table[i] = {picture.palette[i].r, picture.palette[i].g, picture.palette[i].b};
  ColorMapObject* colors = GifMakeMapObject(256, table);
  bool described = colors && PutDelay(gif_, delayCentiseconds) &&
                   EGifPutImageDesc(gif_, 0, 0, picture.width, picture.height, false, colors) == GIF_OK;
  // The image descriptor keeps its own copy of the table, so this one is freed on success and
  // failure alike.
  GifFreeMapObject(colors);
  // giflib masks the pixels it is given in place, so it gets a copy.
  pixels_.assign(picture.indices, picture.indices + std::size_t(picture.width) * std::size_t(picture.height));
  if (!described || EGifPutLine(gif_, pixels_.data(), int(pixels_.size())) != GIF_OK)
    return Failed("frame", gif_->Error, error);
  return true;
}

bool GifWriter::End(std::string& error) {
  int code = 0;
  GifFileType* gif = gif_;
  // Cleared before the close, so the destructor cannot close the same handle again even if closing
  // fails.
  gif_ = nullptr;
  if (EGifCloseFile(gif, &code) != GIF_OK) return Failed("end", code, error);
  return true;
}
