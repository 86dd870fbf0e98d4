#include "tools/quellix-render/staged_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/emu/kernel/termination_signals.h"

namespace {

namespace fs = std::filesystem;

std::string Reason(const std::string& path) { return "cannot write " + path + ": " + std::strerror(errno); }

// New files get the permissions that the user's umask gives any new file.
mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// /proc/self/fd and the like: its links name open descriptors, not files.
bool IsDescriptorFolder(const fs::path& folder) {
  return folder.filename() == "fd" && folder.parent_path().parent_path() == "/proc";
}

struct Place {
  fs::path target;          // where the last link leads, which may not exist yet
  bool descriptor = false;  // a link to an open descriptor (/dev/stdout)
};

constexpr int kMostLinks = 40;  // as the kernel follows

Place Follow(const fs::path& path) {
  Place place{path};
  for (int hop = 0; hop < kMostLinks; ++hop) {
    std::error_code failed;
    if (!fs::is_symlink(fs::symlink_status(place.target, failed))) break;
    fs::path folder = place.target.parent_path().empty() ? fs::path(".") : place.target.parent_path();
    fs::path real = fs::canonical(folder, failed);
    if (!failed && IsDescriptorFolder(real)) return {place.target, true};
    fs::path next = fs::read_symlink(place.target, failed);
    if (failed) break;
    place.target = next.is_absolute() ? next : folder / next;
  }
  return place;
}

// A file that exists is replaced by a new one made beside it: where none can
// be made, that is the reason, not the file (a folder such as /proc that
// takes no new files says "No such file or directory").
std::string NoFileBeside(const std::string& path, const fs::path& target, const fs::path& folder) {
  int reason = errno;
  std::error_code ignored;
  bool exists = fs::exists(target, ignored);
  errno = reason;
  if (!exists) return Reason(path);
  std::string message =
      "cannot write " + path + ": no new file can be made in " + folder.string() + " to replace it";
  return reason == ENOENT ? message : message + ": " + std::strerror(reason);
}

}  // namespace

StagedFile::~StagedFile() {
  if (!stream_) return;
  std::fclose(stream_);
  if (temporaryPath_.empty()) return;
  std::remove(temporaryPath_.c_str());
  emu::KeepOnTermination(temporaryPath_);
}

bool StagedFile::Open(const std::string& path, std::string& error) {
  path_ = path;
  Place place = Follow(path);
  struct stat info {};
  bool exists = stat(place.target.c_str(), &info) == 0;
  if (exists && S_ISDIR(info.st_mode)) {
    error = "cannot write " + path + ": it is a folder";
    return false;
  }
  if (place.descriptor || (exists && !S_ISREG(info.st_mode))) return OpenInPlace(path, error);
  return OpenBeside(place.target.string(), error);
}

// A stream goes on where it stands: appended to what a descriptor holds.
bool StagedFile::OpenInPlace(const std::string& path, std::string& error) {
  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 || !(stream_ = fdopen(fd, "ab"))) {
    error = Reason(path);
    if (fd >= 0) close(fd);
    return false;
  }
  return true;
}

bool StagedFile::OpenBeside(const std::string& target, std::string& error) {
  fs::path file(target);
  fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  // Named first: a literal + a temporary string makes GCC 12 warn falsely at -O3.
  const std::string name = file.filename().string();
  std::string pattern = (folder / ("." + name + ".XXXXXX")).string();
  int fd = emu::CreateTemporaryFile(pattern);
  if (fd < 0 || fchmod(fd, NewFileMode()) != 0 || !(stream_ = fdopen(fd, "wb"))) {
    error = fd < 0 ? NoFileBeside(path_, file, folder) : Reason(path_);
    if (fd >= 0) {
      close(fd);
      std::remove(pattern.c_str());
      emu::KeepOnTermination(pattern);
    }
    return false;
  }
  target_ = target;
  temporaryPath_ = pattern;
  return true;
}

bool StagedFile::Commit(std::string& error) {
  int reason = 0;
  if (std::fflush(stream_) != 0 || std::ferror(stream_)) reason = errno != 0 ? errno : EIO;
  if (std::fclose(stream_) != 0 && reason == 0) reason = errno;
  stream_ = nullptr;
  bool staged = !temporaryPath_.empty();
  if (reason == 0 && staged && std::rename(temporaryPath_.c_str(), target_.c_str()) != 0) reason = errno;
  if (reason != 0) {
    errno = reason;
    error = Reason(path_);
    if (staged) std::remove(temporaryPath_.c_str());
  }
  if (staged) emu::KeepOnTermination(temporaryPath_);
  return reason == 0;
}
