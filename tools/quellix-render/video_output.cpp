/*
 * Turns palette-indexed pictures into an encoded video on a stream that the caller owns. Begin
 * sets up container, encoder, converter and header in that order, since each step reads what the
 * earlier ones set. AddFrame then expands a picture to RGB, converts it to 4:2:0 and passes it to
 * Encode, which moves finished packets into the container. End drains the encoder and writes the
 * trailer; without it the destructor only frees things and the video stays incomplete.
 */
#include "tools/quellix-render/video_output.h"

#include "tools/quellix-render/video_file_io.h"

namespace {

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// Returns false in each case, so callers can set the error and fail in one expression.
bool Failed(const std::string& what, int code, std::string& error) {
  error = "cannot write the video (" + what + "): " + AvError(code);
  return false;
}

// The encoders take even sides only: an odd one drops its last line.
int Even(int side) { return side & ~1; }

// The caller owns the dictionary and must free it.
AVDictionary* EncoderOptions(const VideoFormat& format) {
  AVDictionary* options = nullptr;
  for (const EncoderOption& option : format.options) av_dict_set(&options, option.key, option.value, 0);
  return options;
}

// Tagged as players expect of a web video: BT.709, limited range.
void DescribeColours(AVCodecContext* encoder) {
  encoder->color_range = AVCOL_RANGE_MPEG;
  encoder->colorspace = AVCOL_SPC_BT709;
  encoder->color_primaries = AVCOL_PRI_BT709;
  encoder->color_trc = AVCOL_TRC_BT709;
}

}  // namespace

VideoWriter::~VideoWriter() { Close(); }

// Can run repeatedly, as the pointers are null after the first pass. The output context goes first
// because it is reached through container_. It may flush bytes into the caller's stream, so that
// stream must still be open here. stream_ belongs to container_ and is freed with it.
void VideoWriter::Close() {
  if (container_) CloseFileIo(container_->pb);
  avformat_free_context(container_);
  container_ = nullptr;
  avcodec_free_context(&encoder_);
  sws_freeContext(converter_);
  converter_ = nullptr;
  av_frame_free(&frame_);
  av_packet_free(&packet_);
}

bool VideoWriter::Begin(std::FILE* file, const VideoFormat& format, int width, int height, std::uint32_t fps,
                        std::string& error) {
  av_log_set_level(AV_LOG_ERROR);  // not the encoders' banners and statistics
  int code = avformat_alloc_output_context2(&container_, nullptr, format.container, nullptr);
  if (code < 0) return Failed(std::string("container ") + format.container, code, error);
  if (!OpenEncoder(format, width, height, fps, error) || !OpenConverter(error)) return false;
  // Sized by the encoder's even sides, three bytes a pixel: a 641x481 picture needs 640 * 480 * 3
  // = 921600 bytes.
  rgb_.resize(std::size_t(encoder_->width) * std::size_t(encoder_->height) * 3);
  return OpenContainer(file, format, error);
}

bool VideoWriter::OpenEncoder(const VideoFormat& format, int width, int height, std::uint32_t fps,
                              std::string& error) {
  const AVCodec* codec = FindEncoder(format);
  if (!codec) {
    error = std::string("cannot write ") + format.extension + " video: the installed libavcodec has no " +
            format.codecName + " encoder (such as " + format.usualEncoder + ")";
    return false;
  }
  if (!(encoder_ = avcodec_alloc_context3(codec))) return Failed("encoder", AVERROR(ENOMEM), error);
  encoder_->width = Even(width);
  encoder_->height = Even(height);
  encoder_->pix_fmt = AV_PIX_FMT_YUV420P;
  encoder_->time_base = {1, int(fps)};
  encoder_->framerate = {int(fps), 1};
  // A fixed count, since the H.264 encoder's output depends on it: the same
  // options give the same bytes on any machine. More gain little at 640x480.
  encoder_->thread_count = 4;
  encoder_->flags |= AV_CODEC_FLAG_BITEXACT;
  // Such containers keep the codec's setup data in their own header instead of in the packets. The
  // encoder has to know this before it is opened.
  if (container_->oformat->flags & AVFMT_GLOBALHEADER) encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  DescribeColours(encoder_);
  AVDictionary* options = EncoderOptions(format);
  int code = avcodec_open2(encoder_, codec, &options);
  // avcodec_open2 leaves the options it did not recognise in the dictionary, so it still needs
  // freeing.
  av_dict_free(&options);
  return code >= 0 || Failed(std::string("encoder ") + codec->name, code, error);
}

// From full-range RGB to the encoder's limited-range BT.709.
bool VideoWriter::OpenConverter(std::string& error) {
  int width = encoder_->width, height = encoder_->height;
  converter_ = sws_getContext(width, height, AV_PIX_FMT_RGB24, width, height, AV_PIX_FMT_YUV420P,
                              SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
  frame_ = av_frame_alloc();
  packet_ = av_packet_alloc();
  if (!converter_ || !frame_ || !packet_) return Failed("converter", AVERROR(ENOMEM), error);
  // The 1 marks the source as full range and the 0 the destination as limited range, matching the
  // tags set on the encoder.
  sws_setColorspaceDetails(converter_, sws_getCoefficients(SWS_CS_DEFAULT), 1,
                           sws_getCoefficients(SWS_CS_ITU709), 0, 0, 1 << 16, 1 << 16);
  frame_->format = encoder_->pix_fmt;
  frame_->width = width;
  frame_->height = height;
  int code = av_frame_get_buffer(frame_, 0);
  return code >= 0 || Failed("frame", code, error);
}

bool VideoWriter::OpenContainer(std::FILE* file, const VideoFormat& format, std::string& error) {
  container_->flags |= AVFMT_FLAG_BITEXACT;  // the same options give the same bytes
  if (!(container_->pb = OpenFileIo(file)) || !(stream_ = avformat_new_stream(container_, nullptr)))
    return Failed(format.container, AVERROR(ENOMEM), error);
  stream_->time_base = encoder_->time_base;
  stream_->avg_frame_rate = encoder_->framerate;
  int code = avcodec_parameters_from_context(stream_->codecpar, encoder_);
  // Writing the header may change the stream's time base, which is why Encode rescales each packet
  // rather than relying on the one set above.
  if (code >= 0) code = avformat_write_header(container_, nullptr);
  return code >= 0 || Failed(std::string(format.container) + " header", code, error);
}

void VideoWriter::ToTrueColour(const Picture& picture) {
  std::uint8_t* out = rgb_.data();
  for (int y = 0; y < encoder_->height; ++y) {
    // Rows are stepped by the picture's full width, not the encoder's: at width 641, row 1 starts
    // at index 641 although 640 pixels are copied.
    const std::uint8_t* index = picture.indices + std::size_t(y) * std::size_t(picture.width);
    for (int x = 0; x < encoder_->width; ++x, out += 3) {
      const gdi::Rgb& colour = picture.palette[index[x]];
      out[0] = colour.r, out[1] = colour.g, out[2] = colour.b;
    }
  }
}

bool VideoWriter::AddFrame(const Picture& picture, std::uint64_t frame, std::string& error) {
  ToTrueColour(picture);
  int code = av_frame_make_writable(frame_);  // the encoder may still hold the last one
  if (code < 0) return Failed("frame", code, error);
  const std::uint8_t* planes[] = {rgb_.data()};
  const int strides[] = {encoder_->width * 3};
  sws_scale(converter_, planes, strides, 0, encoder_->height, frame_->data, frame_->linesize);
  // Frames are numbered from 1, so the first is shown at time 0. One unit is 1/fps of a second.
  frame_->pts = std::int64_t(frame - 1);
  return Encode(frame_, error);
}

// One frame in may yield no packet or several, so packets are taken until the encoder has none
// ready. A null frame tells it that no more input comes and makes it release what it held back.
bool VideoWriter::Encode(const AVFrame* frame, std::string& error) {
  int code = avcodec_send_frame(encoder_, frame);
  while (code >= 0) {
    code = avcodec_receive_packet(encoder_, packet_);
    if (code < 0) break;
    // With a stream time base of 1/1000 and 25 fps, a timestamp of 3 becomes 120.
    av_packet_rescale_ts(packet_, encoder_->time_base, stream_->time_base);
    packet_->stream_index = stream_->index;
    // Takes over the packet's data and leaves packet_ blank for the next round.
    code = av_interleaved_write_frame(container_, packet_);
  }
  // EAGAIN means the encoder wants another frame and EOF that it is drained; both are the normal
  // ends of the loop.
  return code == AVERROR(EAGAIN) || code == AVERROR_EOF || Failed("frame", code, error);
}

bool VideoWriter::End(std::string& error) {
  // The held-back packets must be in the container before the trailer.
  if (!Encode(nullptr, error)) return false;
  int code = av_write_trailer(container_);
  // Write errors can surface only once the buffer is flushed, and the error field has to be read
  // before Close frees its context.
  if (code >= 0) avio_flush(container_->pb), code = container_->pb->error;
  Close();
  return code >= 0 || Failed("trailer", code, error);
}
