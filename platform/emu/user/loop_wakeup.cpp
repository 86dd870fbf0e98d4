/*
 * Joins a back end's descriptors and a non-blocking pipe in one epoll set, so that waiting on one
 * descriptor covers them all.
 */
#include "platform/emu/user/loop_wakeup.h"

#include <fcntl.h>
#include <sys/epoll.h>
#include <unistd.h>

#include "platform/emu/kernel/termination_signals.h"

namespace emu {

LoopWakeup::LoopWakeup(int eventFd) : epoll_(epoll_create1(EPOLL_CLOEXEC)) {
  int ends[2];
  if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0) {
    wakeRead_ = ends[0];
    wakeWrite_ = ends[1];
  }
  Watch(eventFd);
  Watch(wakeRead_);
  DeferTermination(wakeWrite_);
}

LoopWakeup::~LoopWakeup() {
  // The signals are given back before the pipe closes, so that none writes to a closed descriptor.
  EndDeferral();
  for (int fd : {epoll_, wakeRead_, wakeWrite_}) {
    if (fd >= 0) close(fd);
  }
}

void LoopWakeup::Watch(int fd) {
  epoll_event watch{};
  watch.events = EPOLLIN;
  watch.data.fd = fd;
  epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &watch);
}

void LoopWakeup::Unwatch(int fd) { epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr); }

void LoopWakeup::Wake() {
  char byte = 'e';
  [[maybe_unused]] ssize_t ignored = write(wakeWrite_, &byte, 1);  // a full pipe is awake already
}

void LoopWakeup::Drain() {
  char drained[64];
  // Reads until the empty pipe gives -1, so many wakes end in one drain.
  while (read(wakeRead_, drained, sizeof drained) > 0) {
  }
}

}  // namespace emu
