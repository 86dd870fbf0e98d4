#include "tools/quellix-render/video_formats.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

// Both at about the same quality, enough to keep the saver's thin colour
// bands, with the fastest settings that do: VP9's slower modes take four to
// six times as long for a file a fifth smaller.
const VideoFormat kFormats[] = {
    {".webm",
     "webm",
     "VP9",
     AV_CODEC_ID_VP9,
     "libvpx-vp9",
     {{"crf", "30"}, {"b", "0"}, {"deadline", "realtime"}, {"cpu-used", "8"}, {"row-mt", "1"}}},
    {".mp4", "mp4", "H.264", AV_CODEC_ID_H264, "libx264", {{"crf", "23"}, {"preset", "veryfast"}}},
};

// The pixel formats an encoder takes, ending with AV_PIX_FMT_NONE; null when
// it does not say. FFmpeg 7.1 asks for them by a call of its own.
const AVPixelFormat* PixelFormats(const AVCodec* codec) {
#if LIBAVCODEC_VERSION_INT >= AV_VERSION_INT(61, 13, 100)
  const void* formats = nullptr;
  if (avcodec_get_supported_config(nullptr, codec, AV_CODEC_CONFIG_PIX_FORMAT, 0, &formats, nullptr) < 0)
    return nullptr;
  return static_cast<const AVPixelFormat*>(formats);
#else
  return codec->pix_fmts;
#endif
}

bool TakesPlanar420(const AVCodec* codec) {
  const AVPixelFormat* formats = PixelFormats(codec);
  if (!formats) return false;
  for (const AVPixelFormat* format = formats; *format != AV_PIX_FMT_NONE; ++format)
    if (*format == AV_PIX_FMT_YUV420P) return true;
  return false;
}

bool Usable(const AVCodec* codec, AVCodecID id) {
  constexpr int kUnwanted = AV_CODEC_CAP_HARDWARE | AV_CODEC_CAP_EXPERIMENTAL;
  return codec->id == id && av_codec_is_encoder(codec) && !(codec->capabilities & kUnwanted) &&
         TakesPlanar420(codec);
}

}  // namespace

const VideoFormat* VideoFormatOf(const std::string& path) {
  // Only the last extension counts, in lower case: "a.mp4.WebM" gives ".webm". A name without one
  // matches nothing.
  std::string extension = std::filesystem::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  for (const VideoFormat& format : kFormats)
    if (extension == format.extension) return &format;
  return nullptr;
}

std::string VideoExtensions() {
  std::string list;
  for (const VideoFormat& format : kFormats)
    list += (list.empty() ? "" : " or ") + std::string(format.extension);
  return list;
}

const AVCodec* FindEncoder(const VideoFormat& format) {
  const AVCodec* found = nullptr;
  void* position = nullptr;
  // The usual encoder wins wherever it stands in the iteration; otherwise the first usable one is
  // returned, which needs the whole walk.
  while (const AVCodec* codec = av_codec_iterate(&position)) {
    if (!Usable(codec, format.codec)) continue;
    if (std::string(codec->name) == format.usualEncoder) return codec;
    if (!found) found = codec;
  }
  return found;
}

std::string WritableVideoFormats() {
  std::string lines;
  for (const VideoFormat& format : kFormats)
    if (const AVCodec* encoder = FindEncoder(format))
      lines += std::string(format.extension) + " " + format.codecName + " " + encoder->name + "\n";
  return lines;
}
