// An animated GIF that loops: every frame is the whole screen with its own
// colour table, because the palette animation recolours every pixel without
// redrawing it.
#pragma once

#include <gif_lib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/quellix-render/picture.h"

class GifWriter {
 public:
  GifWriter() = default;
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;
  ~GifWriter();

  bool Begin(std::FILE* file, int width, int height, std::string& error);
  bool AddFrame(const Picture& picture, int delayCentiseconds, std::string& error);
  bool End(std::string& error);  // writes the trailer; the file stays open

 private:
  bool Failed(const char* what, int code, std::string& error);

  GifFileType* gif_ = nullptr;
  std::vector<GifPixelType> pixels_;
};
