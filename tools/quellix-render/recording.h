// The animation of a run: frame j (counting from 1) is the picture at
// j * 1000 / fps virtual milliseconds after the start, that is after every
// timer message handled until then, so the last frame is the run's last
// picture. A run shorter than one frame still gets that last picture.
#pragma once

#include <cstdint>
#include <string>

#include "tools/quellix-render/animation_writer.h"

class Recording {
 public:
  Recording(std::uint32_t fps, std::uint64_t runMs, AnimationWriter& writer)
      : fps_(fps), frameCount_(runMs * fps / 1000), writer_(writer) {}

  // The frames due before elapsedMs; the picture is the one they show.
  bool WriteFramesBefore(std::uint64_t elapsedMs, std::string& error);
  // The rest, at the end of the run; then the writer's end.
  bool Finish(std::string& error);

 private:
  bool WriteNextFrame(std::string& error);

  std::uint32_t fps_;
  std::uint64_t frameCount_;
  std::uint64_t next_ = 1;
  AnimationWriter& writer_;
};
