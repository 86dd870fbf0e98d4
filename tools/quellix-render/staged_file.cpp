#include "tools/quellix-render/staged_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

std::string Reason(const std::string& path) { return "cannot write " + path + ": " + std::strerror(errno); }

// New files get the permissions that the user's umask gives any new file.
mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

StagedFile::~StagedFile() {
  if (!stream_) return;
  std::fclose(stream_);
  std::remove(temporaryPath_.c_str());
}

bool StagedFile::Open(const std::string& path, std::string& error) {
  std::filesystem::path target(path);
  std::error_code ignored;
  if (std::filesystem::is_directory(target, ignored)) {
    error = "cannot write " + path + ": it is a folder";
    return false;
  }
  std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
  // Named first: a literal + a temporary string makes GCC 12 warn falsely at -O3.
  const std::string name = target.filename().string();
  std::string pattern = (folder / ("." + name + ".XXXXXX")).string();
  int fd = mkstemp(pattern.data());
  if (fd < 0 || fchmod(fd, NewFileMode()) != 0 || !(stream_ = fdopen(fd, "wb"))) {
    error = Reason(path);
    if (fd >= 0) close(fd), std::remove(pattern.c_str());
    return false;
  }
  path_ = path;
  temporaryPath_ = pattern;
  return true;
}

bool StagedFile::Commit(std::string& error) {
  bool written = std::fflush(stream_) == 0 && !std::ferror(stream_);
  written = std::fclose(stream_) == 0 && written;
  stream_ = nullptr;
  if (written && std::rename(temporaryPath_.c_str(), path_.c_str()) == 0) return true;
  error = Reason(path_);
  std::remove(temporaryPath_.c_str());
  return false;
}
