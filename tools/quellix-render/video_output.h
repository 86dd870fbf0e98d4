// A video of the screen in its true colours: each frame converted through
// the system palette of its moment, then to 4:2:0 for the encoder. The
// encoders want even sides, so an odd width or height loses its last column
// or row: a padding line would share its colour samples with the picture's
// edge and tint it.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/quellix-render/animation_writer.h"
#include "tools/quellix-render/video_formats.h"

class VideoWriter : public AnimationWriter {
 public:
  VideoWriter() = default;
  VideoWriter(const VideoWriter&) = delete;
  VideoWriter& operator=(const VideoWriter&) = delete;
  ~VideoWriter() override;

  // Finds and opens the encoder and writes the container's header, so that a
  // missing encoder stops the run before it starts.
  bool Begin(std::FILE* file, const VideoFormat& format, int width, int height, std::uint32_t fps,
             std::string& error);
  bool AddFrame(const Picture& picture, std::uint64_t frame, std::string& error) override;
  bool End(std::string& error) override;  // drains the encoder, writes the trailer

 private:
  bool OpenEncoder(const VideoFormat& format, int width, int height, std::uint32_t fps, std::string& error);
  bool OpenContainer(std::FILE* file, const VideoFormat& format, std::string& error);
  bool OpenConverter(std::string& error);
  void ToTrueColour(const Picture& picture);
  bool Encode(const AVFrame* frame, std::string& error);  // nullptr: the end
  void Close();

  AVCodecContext* encoder_ = nullptr;
  AVFormatContext* container_ = nullptr;
  AVStream* stream_ = nullptr;
  SwsContext* converter_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  std::vector<std::uint8_t> rgb_;  // the frame, 3 bytes a pixel
};
