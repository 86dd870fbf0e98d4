// The saver that the locker runs: `quellix --x11 --under-locker COVER /s`,
// drawing inside the cover, with two links to it (link/saver_link.h). It is
// passed its input, heard when it names its window or asks to close, and
// started again after it ends, with a growing pause (kernel/restarting_child.h),
// until it has failed kMostFailures times in a row (the screen then stays
// black, and the prompt comes without it); how it ended and what comes next
// is said on stderr. It ends with the locker. A saver that hangs,
// is stopped or floods its links must not keep the prompt away: a key it
// does not answer within kAnswerPatience is the locker's to answer, and
// what it sends is heard a bounded part at a time.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/emu/kernel/restarting_child.h"
#include "platform/locker/link/saver_link.h"

namespace locker {

class LockedSaver {
 public:
  // program: the quellix program; options: given to it before its mode.
  LockedSaver(std::string program, std::vector<std::string> options);
  ~LockedSaver();
  LockedSaver(const LockedSaver&) = delete;
  LockedSaver& operator=(const LockedSaver&) = delete;

  // True when it was started now.
  bool StartIfDue(::Window cover);
  // When a start is due; none while it runs, or once it is not started again.
  std::optional<std::chrono::steady_clock::time_point> NextStart() const;
  bool running() const { return child_.running(); }
  std::vector<int> fds() const;  // to wait on: readable when there is something to hear

  static constexpr std::chrono::seconds kAnswerPatience{3};
  static constexpr int kMostFailures = 5;

  // Its input, while it runs; dropped when its link is full.
  void Pass(const LinkMessage& message);
  // True once a key or a click passed to it has had no ask for the password
  // within kAnswerPatience (the wait ends then); answerDue: when that is.
  bool TakeUnanswered(std::chrono::steady_clock::time_point now);
  std::optional<std::chrono::steady_clock::time_point> answerDue() const { return answerDue_; }

  struct Heard {
    ::Window window = 0;       // it named the window it draws in
    bool asksToClose = false;  // it asks for the password
  };
  Heard Listen();
  bool asked() const { return asked_; }  // an ask not yet answered
  void Answer(bool yes);

  // Once it has ended by itself: true, said on stderr.
  bool CollectIfEnded();
  // Asks it to end (its window went with the cover): no failure.
  void Stop();
  // After the lock: a saver told yes ends by itself; any other is asked to.
  void End();

 private:
  void CloseLinks();
  void SayHowItGoesOn(const std::string& what);

  std::string program_;
  std::vector<std::string> options_;
  emu::RestartingChild child_{emu::RestartRules{.pauses = {}, .mostFailures = kMostFailures}};
  int input_ = -1;  // the locker's ends of the links, while it runs
  int verify_ = -1;
  bool asked_ = false;
  bool toldYes_ = false;
  std::optional<std::chrono::steady_clock::time_point> answerDue_;
};

}  // namespace locker
