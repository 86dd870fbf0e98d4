// libavformat's output over a stream the renderer already holds, so that a
// video is staged and renamed into place like every other output.
#pragma once

extern "C" {
#include <libavformat/avio.h>
}

#include <cstdio>

// nullptr when out of memory. Seekable when the stream is (a regular file).
AVIOContext* OpenFileIo(std::FILE* file);

// Flushes and frees it; the stream stays open.
void CloseFileIo(AVIOContext*& io);
