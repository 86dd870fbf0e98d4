// Which full-screen saver runs on a Wayland display, since its windows are
// not there to look up as on X11: the one that holds a lock on a file in
// $XDG_RUNTIME_DIR named after the display, which holds the class and title
// of its window. The lock goes with the process, however it ends.
#pragma once

#include <string>

namespace emu::wayland {

class InstanceLock {
 public:
  explicit InstanceLock(const std::string& displayName);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Takes the lock for a window of ours; false when another process holds it.
  bool Take(const std::string& className, const std::string& title);
  void Release();
  // Another process holds the lock for a window of that class and title
  // (null: any), the class compared without case.
  bool HeldByAnother(const char* className, const char* title) const;
  bool HeldByAnother() const { return HeldByAnother(nullptr, nullptr); }

 private:
  std::string path_;
  int fd_ = -1;  // open while we hold it
};

}  // namespace emu::wayland
