// The video files the renderer writes, known by their extension, and the
// encoders of the installed libavcodec that can make them.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <string>
#include <vector>

struct EncoderOption {
  const char* key;
  const char* value;
};

struct VideoFormat {
  const char* extension;  // lower case, with its dot
  const char* container;  // libavformat's name for it
  const char* codecName;  // as people know it
  AVCodecID codec;
  const char* usualEncoder;            // preferred, and named when no encoder is there
  std::vector<EncoderOption> options;  // for the usual encoder; others ignore what they lack
};

// The format for the file's extension (any case), or nullptr.
const VideoFormat* VideoFormatOf(const std::string& path);

// ".webm or .mp4", for messages.
std::string VideoExtensions();

// A software encoder for the format's codec that takes 4:2:0 pictures, the
// usual one where it is there; nullptr when libavcodec has none.
const AVCodec* FindEncoder(const VideoFormat& format);

// What --video-formats prints: one line for each format that can be written.
std::string WritableVideoFormats();
