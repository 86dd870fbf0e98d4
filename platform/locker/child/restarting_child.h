// A child process that is started again whenever it ends, after a pause that
// grows with each failure in a row (emu::RestartPause): the locker's saver,
// which may crash without opening the lock. After too many failures in a row
// it is not started again. It says nothing itself: what an end means is the
// caller's.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/emu/kernel/restart_pause.h"

namespace locker {

struct ChildEnd {
  int exitCode = 0;              // when it exited
  int signal = 0;                // when a signal ended it (exitCode is then meaningless)
  std::string Describe() const;  // "exited with code 2", "was killed by signal 11 (Segmentation fault)"
};

constexpr std::size_t kMostPassedFds = 8;

class RestartingChild {
 public:
  // mostFailures in a row, and it is not started again.
  explicit RestartingChild(emu::RestartPolicy policy = {}, int mostFailures = 5)
      : pause_(policy), mostFailures_(mostFailures) {}
  ~RestartingChild();  // stops a child that still runs
  RestartingChild(const RestartingChild&) = delete;
  RestartingChild& operator=(const RestartingChild&) = delete;

  // Starts it now; false, with errno, when it could not be. command[0] is
  // the program's path (never looked up on PATH). passFds become the child's
  // descriptors 3, 4, ... in that order (kMostPassedFds at most); no other
  // descriptor of the parent stays open in it. The child ends with its
  // parent, however the parent ends.
  bool Start(const std::vector<std::string>& command, const std::vector<int>& passFds = {});
  bool running() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // Readable once the running child has ended; -1 while none runs.
  int endFd() const { return endFd_; }

  // Collects the child once it has ended (none while it still runs) and
  // counts the end as a failure, unless Stop asked for it.
  std::optional<ChildEnd> Reap();
  // How long until the next start is due; none while one runs, or after
  // mostFailures in a row.
  std::optional<std::chrono::milliseconds> UntilNextStart() const;
  bool gaveUp() const { return pause_.endsInARow() >= mostFailures_; }
  int failuresInARow() const { return pause_.endsInARow(); }

  // Asks it to end (SIGTERM), kills it after patience, and collects it. An
  // end asked for is no failure: the next start is due at once.
  void Stop(std::chrono::milliseconds patience);

 private:
  void Failed();
  void Forget();

  emu::RestartPause pause_;
  int mostFailures_;
  pid_t pid_ = -1;
  int endFd_ = -1;
  std::chrono::steady_clock::time_point nextStart_{};
};

}  // namespace locker
