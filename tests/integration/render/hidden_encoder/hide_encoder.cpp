// Preloaded into the renderer by a test, this hides the encoders of one codec
// (QUELLIX_HIDDEN_CODEC, libavcodec's name such as "h264") from its search, as
// on a system whose libavcodec was built without them.
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>

const AVCodec* av_codec_iterate(void** opaque) {
  using Iterate = const AVCodec* (*)(void**);
  static const auto next = reinterpret_cast<Iterate>(dlsym(RTLD_NEXT, "av_codec_iterate"));
  const char* hidden = std::getenv("QUELLIX_HIDDEN_CODEC");
  const AVCodec* codec = next(opaque);
  while (codec && hidden && av_codec_is_encoder(codec) &&
         std::strcmp(avcodec_get_name(codec->id), hidden) == 0)
    codec = next(opaque);
  return codec;
}
}
