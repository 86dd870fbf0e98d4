/*
 * Turns virtual time into numbered frames for a writer, with next_ as the first frame not yet
 * handed over.
 */
#include "tools/quellix-render/recording.h"

bool Recording::WriteNextFrame(std::string& error) {
  return writer_.AddFrame(ScreenPicture(), next_++, error);
}

bool Recording::WriteFramesBefore(std::uint64_t elapsedMs, std::string& error) {
  // At 25 fps frame 1 falls at 40 ms: it is held back at 40 and written at 41.
  while (next_ <= frameCount_ && next_ * 1000 < elapsedMs * fps_)
    if (!WriteNextFrame(error)) return false;
  return true;
}

bool Recording::Finish(std::string& error) {
  if (frameCount_ == 0 && !WriteNextFrame(error)) return false;
  while (next_ <= frameCount_)
    if (!WriteNextFrame(error)) return false;
  return writer_.End(error);
}
