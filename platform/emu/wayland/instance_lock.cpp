/*
 * Keeps a per-display flock on a file and stores the holder's window class and title in it. Take
 * writes the identity and keeps the descriptor open; HeldByAnother probes the lock from a second
 * descriptor and reads the identity only if the lock is held. An empty path_ turns sharing off:
 * Take succeeds and HeldByAnother says no.
 */
#include "platform/emu/wayland/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/emu/kernel/text.h"

namespace emu::wayland {
namespace {

// A display named by a path is named by its last part.
std::string LockPath(const std::string& displayName) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return {};
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name stays;
  // "/tmp/wayland-1" becomes "wayland-1".
  std::string display = displayName.substr(displayName.find_last_of('/') + 1);
  return std::string(runtime) + "/quellix-saver-" + display + ".lock";
}

std::string ReadAll(int fd) {
  std::string text;
  char chunk[256];
  ssize_t got;
  while ((got = pread(fd, chunk, sizeof chunk, static_cast<off_t>(text.size()))) > 0) text.append(chunk, got);
  return text;
}

}  // namespace

InstanceLock::InstanceLock(const std::string& displayName) : path_(LockPath(displayName)) {}

InstanceLock::~InstanceLock() { Release(); }

bool InstanceLock::Take(const std::string& className, const std::string& title) {
  if (fd_ >= 0 || path_.empty()) return true;  // without a runtime folder nothing can be shared
  int fd = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return true;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  // Written only once the lock is ours, so a failed Take leaves the holder's identity intact.
  std::string identity = className + "\n" + title + "\n";
  // Unwritten, the lock still keeps a second saver away.
  [[maybe_unused]] bool written =
      ftruncate(fd, 0) == 0 && pwrite(fd, identity.data(), identity.size(), 0) == ssize_t(identity.size());
  fd_ = fd;
  return true;
}

void InstanceLock::Release() {
  if (fd_ < 0) return;
  // Closing the descriptor drops the lock; the file stays behind with its old text, which
  // HeldByAnother ignores while nobody holds it.
  close(fd_);
  fd_ = -1;
}

bool InstanceLock::HeldByAnother(const char* className, const char* title) const {
  // flock treats separate opens as rivals even within one process, so our own lock would look like
  // another's without this test.
  if (fd_ >= 0 || path_.empty()) return false;
  int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool held = flock(fd, LOCK_SH | LOCK_NB) != 0;
  std::string identity = held ? ReadAll(fd) : "";
  close(fd);
  if (!held) return false;
  if (identity.empty()) return true;  // a saver that is starting
  std::size_t end = identity.find('\n');
  std::string heldClass = identity.substr(0, end);
  std::string heldTitle = end == std::string::npos ? "" : identity.substr(end + 1);
  if (!heldTitle.empty() && heldTitle.back() == '\n') heldTitle.pop_back();
  return (!className || EqualsIgnoreCase(heldClass, className)) && (!title || heldTitle == title);
}

}  // namespace emu::wayland
