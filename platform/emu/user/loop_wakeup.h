// The one descriptor a display back end gives the message loops
// (Display::EventFd): an epoll set of the back end's own descriptors and a
// pipe. While it exists it has the terminating signals and SIGUSR1
// (termination_signals.h), which only write to the pipe; the back end writes
// to it too when events wait that its descriptors do not show.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/emu/kernel/termination_signals.h"
#include "platform/emu/user/input.h"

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

// Ends the run as the platform ends it for a destroyed window: the windows
// go, the saver tears its scene down, restores the palette and quits (with
// no window, the loop quits); the program then ends by the signal.
void EndRunOnSignal(const std::vector<std::uint32_t>& nativeIds);

// After the back end handled its events: what the signals asked of its
// native windows (a map by their ids). SIGUSR1 erases every window again,
// and the saver starts a new scene on each erasure.
template <typename NativesById>
void ActOnSignals(const NativesById& natives) {
  if (TakeTerminationRequest() != 0) {
    std::vector<std::uint32_t> ids;
    for (const auto& [id, native] : natives) ids.push_back(id);
    EndRunOnSignal(ids);
  }
  if (TakeRenewalRequest()) {
    for (const auto& [id, native] : natives) ReportExposed(id);
  }
}

}  // namespace emu
