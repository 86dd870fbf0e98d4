// A child process that is started again whenever it ends, after a pause that
// grows with each failure in a row (restart_pause.h): the saver of the
// parents that keep it, which may crash without opening the lock (the X11
// locker, the Wayland keeper). Whether it is given up after some failures
// in a row, and whether it ends with its parent, is the parent's choice. It
// says nothing itself: what an end means is the caller's.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/emu/kernel/restart_pause.h"

namespace emu {

struct ChildEnd {
  int exitCode = 0;              // when it exited
  int signal = 0;                // when a signal ended it (exitCode is then meaningless)
  std::string Describe() const;  // "exited with code 2", "was killed by signal 11 (Segmentation fault)"
};

struct RestartRules {
  RestartPolicy pauses;
  // Failures in a row after which it is not started again; none: it always is.
  std::optional<int> mostFailures;
  // Killed when the parent ends, however the parent ends; else it outlives it.
  bool endsWithParent = true;
};

constexpr std::size_t kMostPassedFds = 8;

class RestartingChild {
 public:
  explicit RestartingChild(RestartRules rules = {}) : rules_(rules), pause_(rules.pauses) {}
  ~RestartingChild();  // stops a child that still runs
  RestartingChild(const RestartingChild&) = delete;
  RestartingChild& operator=(const RestartingChild&) = delete;

  // Starts it now; false, with errno, when it could not be. command[0] is
  // the program's path (never looked up on PATH). passFds become the child's
  // descriptors 3, 4, ... in that order (kMostPassedFds at most); no other
  // descriptor of the parent stays open in it.
  bool Start(const std::vector<std::string>& command, const std::vector<int>& passFds = {});
  bool running() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // Readable once the running child has ended; -1 while none runs.
  int endFd() const { return endFd_; }

  // Collects the child once it has ended (none while it still runs) and
  // counts the end as a failure, unless Stop asked for it.
  std::optional<ChildEnd> Reap();
  // The same, waiting for the end.
  ChildEnd Wait();
  // How long until the next start is due; none while one runs, or once it
  // has been given up.
  std::optional<std::chrono::milliseconds> UntilNextStart() const;
  bool gaveUp() const { return rules_.mostFailures && pause_.endsInARow() >= *rules_.mostFailures; }
  int failuresInARow() const { return pause_.endsInARow(); }

  // Asks it to end (SIGTERM), kills it after patience, and collects it. An
  // end asked for is no failure: the next start is due at once.
  void Stop(std::chrono::milliseconds patience);

 private:
  std::optional<ChildEnd> Collect(int waitOptions);
  void Failed();
  void Forget();

  RestartRules rules_;
  RestartPause pause_;
  pid_t pid_ = -1;
  int endFd_ = -1;
  std::chrono::steady_clock::time_point nextStart_{};
};

}  // namespace emu
