#include "tools/quellix-render/gif_recording.h"

bool GifRecording::Begin(std::FILE* file, int width, int height, std::string& error) {
  return writer_.Begin(file, width, height, error);
}

// Delays are whole hundredths: each frame lasts until the next one's time,
// rounded down, so the animation keeps the virtual clock's pace.
bool GifRecording::WriteNextFrame(std::string& error) {
  int delay = int((next_ + 1) * 100 / fps_ - next_ * 100 / fps_);
  ++next_;
  return writer_.AddFrame(ScreenPicture(), delay, error);
}

bool GifRecording::WriteFramesBefore(std::uint64_t elapsedMs, std::string& error) {
  while (next_ <= frameCount_ && next_ * 1000 < elapsedMs * fps_)
    if (!WriteNextFrame(error)) return false;
  return true;
}

bool GifRecording::Finish(std::string& error) {
  if (frameCount_ == 0 && !WriteNextFrame(error)) return false;
  while (next_ <= frameCount_)
    if (!WriteNextFrame(error)) return false;
  return writer_.End(error);
}
