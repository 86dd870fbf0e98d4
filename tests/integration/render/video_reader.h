// A video as a player sees it: libavformat's reading of the container, every
// frame decoded by libavcodec, the last one converted to RGB as its colour
// tags say.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// The container, codec, size, rate and duration are what the file declares; frames and lastFrame
// come from actually decoding it.
struct DecodedVideo {
  std::string container;  // libavformat's name for it
  AVCodecID codec = AV_CODEC_ID_NONE;
  int streams = 0;
  int width = 0, height = 0;
  AVRational frameRate{0, 1};
  double seconds = 0;  // the container's duration
  int frames = 0;
  std::vector<std::uint8_t> lastFrame;  // RGB, 3 bytes a pixel
};

namespace video_reader {

// The libav free functions take the address of a pointer and set it to null; here that is the
// deleter's own copy of the pointer.
struct InputDeleter {
  void operator()(AVFormatContext* input) const { avformat_close_input(&input); }
};
struct DecoderDeleter {
  void operator()(AVCodecContext* decoder) const { avcodec_free_context(&decoder); }
};
struct FrameDeleter {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketDeleter {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

// libav reports failure as a negative code; zero and positive results pass.
inline void Check(int code, const std::string& what) {
  if (code < 0) throw std::runtime_error("libav cannot " + what + " (" + std::to_string(code) + ")");
}

// Changes the pixel format only; the size stays the same.
inline std::vector<std::uint8_t> ToRgb(const AVFrame* frame) {
  SwsContext* converter =
      sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), frame->width, frame->height,
                     AV_PIX_FMT_RGB24, SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
  if (!converter) throw std::runtime_error("no converter from the decoded frame");
  // Uses the frame's own colour matrix and range instead of swscale's defaults, which could shift
  // the colours. The output is full range, brightness 0 leaves levels alone, and 1 << 16 is 1.0 in
  // 16.16 fixed point for contrast and saturation.
  sws_setColorspaceDetails(converter, sws_getCoefficients(frame->colorspace),
                           frame->color_range == AVCOL_RANGE_JPEG, sws_getCoefficients(SWS_CS_DEFAULT), 1, 0,
                           1 << 16, 1 << 16);
  std::vector<std::uint8_t> rgb(std::size_t(frame->width) * std::size_t(frame->height) * 3);
  std::uint8_t* planes[] = {rgb.data()};
  // Rows are packed without padding: a frame 120 pixels wide has 360 bytes a row.
  int strides[] = {frame->width * 3};
  sws_scale(converter, frame->data, frame->linesize, 0, frame->height, planes, strides);
  sws_freeContext(converter);
  return rgb;
}

// Hands the decoder's frames to the video; false once the decoder is drained.
inline bool Drain(AVCodecContext* decoder, AVFrame* frame, DecodedVideo& video) {
  for (;;) {
    int code = avcodec_receive_frame(decoder, frame);
    // The decoder wants another packet before it can give more frames.
    if (code == AVERROR(EAGAIN)) return true;
    if (code == AVERROR_EOF) return false;
    Check(code, "decode a frame");
    ++video.frames;
    // Each frame replaces the one before, so the last one decoded remains.
    video.lastFrame = ToRgb(frame);
  }
}

}  // namespace video_reader

inline DecodedVideo ReadVideo(const std::filesystem::path& path) {
  using namespace video_reader;
  AVFormatContext* opened = nullptr;
  Check(avformat_open_input(&opened, path.c_str(), nullptr, nullptr), "open " + path.string());
  // Takes ownership only after a successful open; a failed open has already freed the context.
  std::unique_ptr<AVFormatContext, InputDeleter> input(opened);
  Check(avformat_find_stream_info(input.get(), nullptr), "read the streams");
  const AVStream* stream = input->streams[0];
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  if (!codec) throw std::runtime_error("no decoder");
  std::unique_ptr<AVCodecContext, DecoderDeleter> decoder(avcodec_alloc_context3(codec));
  Check(avcodec_parameters_to_context(decoder.get(), stream->codecpar), "set up the decoder");
  Check(avcodec_open2(decoder.get(), codec, nullptr), "open the decoder");

  DecodedVideo video;
  video.container = input->iformat->name;
  video.codec = stream->codecpar->codec_id;
  video.streams = int(input->nb_streams);
  video.width = stream->codecpar->width;
  video.height = stream->codecpar->height;
  video.frameRate = stream->avg_frame_rate;
  // The duration counts in units of 1/AV_TIME_BASE second, so 2000000 becomes 2.0.
  video.seconds = double(input->duration) / AV_TIME_BASE;
  std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
  std::unique_ptr<AVFrame, FrameDeleter> frame(av_frame_alloc());
  while (av_read_frame(input.get(), packet.get()) >= 0) {
    Check(avcodec_send_packet(decoder.get(), packet.get()), "take a packet");
    av_packet_unref(packet.get());
    // Taking out every ready frame after each packet leaves the decoder able to accept the next
    // one.
    Drain(decoder.get(), frame.get(), video);
  }
  // A null packet marks the end of input. Decoders may hold frames back for reordering, and
  // without this the count and the last frame could fall short.
  Check(avcodec_send_packet(decoder.get(), nullptr), "drain the decoder");
  while (Drain(decoder.get(), frame.get(), video)) {
  }
  return video;
}
