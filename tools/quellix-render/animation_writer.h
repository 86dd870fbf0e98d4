// Where the frames of a recording go: an animated GIF or a video. Frame j
// (counting from 1) is shown from (j - 1) * 1000 / fps virtual milliseconds
// for 1000 / fps of them.
#pragma once

#include <cstdint>
#include <string>

#include "tools/quellix-render/picture.h"

class AnimationWriter {
 public:
  virtual ~AnimationWriter() = default;
  virtual bool AddFrame(const Picture& picture, std::uint64_t frame, std::string& error) = 0;
  // After the last frame: the file is complete but stays open.
  virtual bool End(std::string& error) = 0;
};
