/*
 * Failure shows in the return value: a read gives nothing, a replacement gives false and tries to
 * remove its temporary file. The file at path changes at the final rename, not before.
 */
#include "platform/emu/file_replace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace emu {

std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t maxBytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // One byte beyond the limit is asked for: a file of exactly maxBytes passes, while a longer one
  // fills the buffer, so got is maxBytes + 1 and it is refused.
  std::string contents(maxBytes + 1, '\0');
  in.read(contents.data(), std::streamsize(contents.size()));
  std::size_t got = std::size_t(in.gcount());
  if (got > maxBytes || in.bad()) return std::nullopt;
  contents.resize(got);
  return contents;
}

bool ReplaceFileContents(const std::string& path, const std::string& contents) {
  std::string temporary = path + ".tmp" + std::to_string(getpid());
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::size_t written = 0;
  while (written < contents.size()) {
    ssize_t n = write(fd, contents.data() + written, contents.size() - written);
    if (n <= 0) break;
    written += std::size_t(n);
  }
  // The data is synced before the rename, so that path does not come to name contents that are not
  // yet on disk.
  bool ok = written == contents.size() && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (ok && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
  std::remove(temporary.c_str());
  return false;
}

}  // namespace emu
