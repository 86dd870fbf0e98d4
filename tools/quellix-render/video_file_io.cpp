#include "tools/quellix-render/video_file_io.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <sys/types.h>

#include <cerrno>
#include <cstdint>

namespace {

constexpr int kBufferSize = 1 << 16;

// FFmpeg 7 hands the bytes over as const, earlier releases not: the lambda
// becomes the function that the header asks for.
constexpr auto Write = [](void* opaque, auto* bytes, int length) -> int {
  auto* file = static_cast<std::FILE*>(opaque);
  if (std::fwrite(bytes, 1, std::size_t(length), file) == std::size_t(length)) return length;
  return AVERROR(errno ? errno : EIO);
};

std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
  auto* file = static_cast<std::FILE*>(opaque);
  if (whence == AVSEEK_SIZE) return AVERROR(ENOSYS);  // the muxers only go back to rewrite
  // AVSEEK_FORCE is a hint that fseeko would not understand, so it is masked out of whence.
  if (fseeko(file, off_t(offset), whence & ~AVSEEK_FORCE) != 0) return AVERROR(errno);
  return ftello(file);
}

}  // namespace

AVIOContext* OpenFileIo(std::FILE* file) {
  auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
  if (!buffer) return nullptr;
  // ftello fails on a pipe, which then gets no seek callback.
  bool seekable = ftello(file) >= 0;
  AVIOContext* io =
      avio_alloc_context(buffer, kBufferSize, 1, file, nullptr, Write, seekable ? Seek : nullptr);
  if (!io) av_free(buffer);
  return io;
}

void CloseFileIo(AVIOContext*& io) {
  if (!io) return;
  avio_flush(io);
  // avio_context_free does not free the buffer.
  av_freep(&io->buffer);
  avio_context_free(&io);
}
