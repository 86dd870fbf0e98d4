/*
 * Claims a display by an exclusive flock on a file whose path comes from the display's name, so
 * spellings of one display must reduce to the same name. Take keeps the descriptor open, as the
 * lock lives with it; DisplayClaimed tries the same file's lock and lets go at once.
 */
#include "platform/locker/link/display_claim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace locker {
namespace {

std::string ClaimPath(const std::string& displayName) {
  std::string file = ClaimName(displayName) + ".lock";
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime == '/') return std::string(runtime) + "/quellix-locker-" + file;
  return "/tmp/quellix-locker-" + std::to_string(getuid()) + "-" + file;
}

// Never through a link, and only a file of the user's own that nobody else
// may write: in /tmp another user could have made it first.
int OpenOwnFile(const std::string& path, int flags, std::string* why) {
  // O_NONBLOCK keeps the open from hanging on a FIFO; fstat then judges the opened file itself,
  // not whatever the path names by then.
  int fd = open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
  struct stat info {};
  if (fd >= 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == getuid() &&
      !(info.st_mode & 022))
    return fd;
  if (why) *why = fd < 0 ? std::strerror(errno) : "it is not a file of this user's own";
  if (fd >= 0) close(fd);
  return -1;
}

}  // namespace

std::string ClaimName(const std::string& displayName) {
  std::string name = displayName;
  std::size_t colon = name.rfind(':');
  if (colon != std::string::npos) {
    std::size_t screen = name.find('.', colon);
    if (screen != std::string::npos) name.erase(screen);
    // "unix:1.0" has lost its ".0" by now and becomes ":1".
    if (name.compare(0, colon, "unix") == 0) name.erase(0, colon);
  }
  for (char& c : name)
    if (c == '/') c = '_';
  return name;
}

DisplayClaim::DisplayClaim(const std::string& displayName) : path_(ClaimPath(displayName)) {}

DisplayClaim::~DisplayClaim() {
  if (fd_ >= 0) close(fd_);
}

bool DisplayClaim::Take(std::string* why) {
  if (fd_ >= 0) return true;
  int fd = OpenOwnFile(path_, O_RDWR | O_CREAT, why);
  if (fd < 0) return false;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // An empty reason tells a lock held elsewhere from a failure.
    if (why) *why = errno == EWOULDBLOCK ? "" : std::strerror(errno);
    close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

bool DisplayClaimed(const std::string& displayName) {
  int fd = OpenOwnFile(ClaimPath(displayName), O_RDONLY, nullptr);
  if (fd < 0) return false;
  // Shared, so that two askers at once do not take each other for a holder.
  bool held = flock(fd, LOCK_SH | LOCK_NB) != 0;
  close(fd);
  return held;
}

}  // namespace locker
