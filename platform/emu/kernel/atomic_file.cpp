#include "platform/emu/kernel/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/emu/kernel/file_testing.h"

namespace emu {
namespace {

void (*beforeRenameHook)() = nullptr;

// Removes a file without losing errno, which says why the caller failed.
void RemoveKeepingReason(const std::string& path) {
  int reason = errno;
  unlink(path.c_str());
  errno = reason;
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  int get() const { return fd_; }
  // Closes now, reporting whether the last writes reached the file.
  bool Close() {
    int fd = fd_;
    // Forgetting the number first keeps the destructor from closing it again, when it might
    // already belong to another file.
    fd_ = -1;
    return close(fd) == 0;
  }

 private:
  int fd_;
};

struct Place {
  std::string folder;
  std::string lock;
  std::string temporary;
};

// The lock and the temporary file are hidden files beside the file itself.
Place PlaceOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  // "a/b.ini" gives the folder "a" and the lock "a/.b.ini.lock"; "/b.ini" keeps the slash as its
  // folder, and a bare "b.ini" gets ".". Staying in one folder keeps the rename within one file
  // system.
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return {folder, folder + "/." + name + ".lock", folder + "/." + name + ".tmp"};
}

bool ReadAll(int fd, std::string& text) {
  char chunk[1 << 16];
  for (;;) {
    ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    // Checked for each chunk as well as by fstat, because the file may grow while it is being
    // read.
    if (text.size() + got > kMaxTextFileBytes) {
      errno = EFBIG;
      return false;
    }
    text.append(chunk, got);
  }
}

// errno says why not.
bool IsSmallRegularFile(const struct stat& info) {
  if (S_ISREG(info.st_mode) && static_cast<std::size_t>(info.st_size) <= kMaxTextFileBytes) return true;
  errno = S_ISDIR(info.st_mode) ? EISDIR : S_ISREG(info.st_mode) ? EFBIG : EINVAL;
  return false;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t put = write(fd, text.data() + done, text.size() - done);
    if (put < 0 && errno == EINTR) continue;
    // A write of nothing sets no errno, so a reason is supplied here.
    if (put == 0) errno = ENOSPC;
    if (put <= 0) return false;
    done += put;
  }
  return true;
}

bool LockExclusive(int fd) {
  while (flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

bool WriteTemporary(const std::string& path, const std::string& text, mode_t mode) {
  unlink(path.c_str());  // left over from a writer that crashed; we hold the lock
  Descriptor fd(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (fd.get() < 0) return false;
  // fchmod sets the exact mode, which the umask would have trimmed at open. Close comes last
  // because it can still report a failed write.
  return fchmod(fd.get(), mode) == 0 && WriteAll(fd.get(), text) && fsync(fd.get()) == 0 && fd.Close();
}

// Makes the rename itself durable.
void SyncFolder(const std::string& folder) {
  Descriptor fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) fsync(fd.get());
}

bool ReplaceLocked(const std::string& path, const Place& place, const TextEdit& edit,
                   std::optional<mode_t> mode) {
  TextFile current = ReadTextFile(path);
  // A missing file goes on: the edit then gets no text, and the new file gets mode 0600 unless the
  // caller chose one.
  if (current.status == ReadStatus::Failed) return false;
  // Renaming would get round a file that we may read but not write.
  if (current.status == ReadStatus::Ok && access(path.c_str(), W_OK) != 0) return false;
  std::optional<std::string> next =
      edit(current.status == ReadStatus::Ok ? std::optional<std::string>(current.text) : std::nullopt);
  if (!next) return true;
  if (!WriteTemporary(place.temporary, *next, mode.value_or(current.mode))) {
    RemoveKeepingReason(place.temporary);
    return false;
  }
  if (beforeRenameHook != nullptr) beforeRenameHook();
  if (rename(place.temporary.c_str(), path.c_str()) != 0) {
    RemoveKeepingReason(place.temporary);
    return false;
  }
  SyncFolder(place.folder);
  return true;
}

}  // namespace

void SetBeforeRenameHook(void (*hook)()) { beforeRenameHook = hook; }

TextFile ReadTextFile(const std::string& path) {
  TextFile file;
  Descriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) {
    // Below a file there is no such file either.
    file.status = errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
    file.error = errno;
    return file;
  }
  struct stat info {};
  bool readable = fstat(fd.get(), &info) == 0 && IsSmallRegularFile(info) && ReadAll(fd.get(), file.text);
  file.status = readable ? ReadStatus::Ok : ReadStatus::Failed;
  file.error = readable ? 0 : errno;
  file.mode = info.st_mode & 07777;
  file.owner = info.st_uid;
  if (!readable) file.text.clear();
  return file;
}

bool ReplaceTextFile(const std::string& path, const TextEdit& edit, std::optional<mode_t> mode) {
  Place place = PlaceOf(path);
  // The lock is a file of its own because the rename puts a new file at path, and a lock on the
  // old one would not stop a writer that opens the new one. It is left in place afterwards;
  // closing the descriptor on return releases it.
  Descriptor lock(open(place.lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (lock.get() < 0 || !LockExclusive(lock.get())) return false;
  return ReplaceLocked(path, place, edit, mode);
}

}  // namespace emu
