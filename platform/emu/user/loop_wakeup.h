// The one descriptor a display back end gives the message loops
// (Display::EventFd): an epoll set of the back end's own descriptors and a
// pipe. While it exists it has the terminating signals and SIGUSR1
// (termination_signals.h), which only write to the pipe; the back end writes
// to it too when events wait that its descriptors do not show. The message
// loops act on the signals (run_end.h).
#pragma once

namespace emu {

class LoopWakeup {
 public:
  explicit LoopWakeup(int eventFd);  // takes the signals over
  ~LoopWakeup();                     // and gives them back
  LoopWakeup(const LoopWakeup&) = delete;
  LoopWakeup& operator=(const LoopWakeup&) = delete;

  int fd() const { return epoll_; }
  void Watch(int fd);
  void Unwatch(int fd);
  void Wake();
  void Drain();  // before the back end handles what woke it

 private:
  int epoll_ = -1;
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
};

}  // namespace emu
