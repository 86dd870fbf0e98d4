// An animated GIF that loops: every frame is the whole screen with its own
// colour table, because the palette animation recolours every pixel without
// redrawing it.
#pragma once

#include <gif_lib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/quellix-render/animation_writer.h"

class GifWriter : public AnimationWriter {
 public:
  GifWriter() = default;
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;
  ~GifWriter() override;

  bool Begin(std::FILE* file, int width, int height, std::uint32_t fps, std::string& error);
  bool AddFrame(const Picture& picture, std::uint64_t frame, std::string& error) override;
  bool End(std::string& error) override;  // writes the trailer

 private:
  bool Failed(const char* what, int code, std::string& error);

  GifFileType* gif_ = nullptr;
  std::uint32_t fps_ = 0;
  std::vector<GifPixelType> pixels_;
};
