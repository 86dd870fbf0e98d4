#include "platform/emu/startup/saver_keeper.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/components/password_switch.h"
#include "platform/emu/kernel/restarting_child.h"
#include "platform/emu/kernel/termination_signals.h"
#include "platform/emu/startup/command_tail.h"
#include "platform/emu/startup/this_program.h"
#include "platform/emu/user/display_failure.h"
#include "platform/emu/wayland/lock_report.h"

namespace startup {
namespace {

using emu::ChildEnd;
using emu::wayland::kLockReportVariable;
using std::chrono::milliseconds;

// The saver's report of the lock comes on its first passed descriptor.
constexpr int kReportFd = 3;

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

class Keeper {
 public:
  Keeper(std::vector<std::string> command, int wakeFd) : command_(std::move(command)), wakeFd_(wakeFd) {}

  // Starts the saver until it ends and no saver is needed any more.
  ChildEnd Run() {
    ChildEnd end{127, 0};
    while (!stopAsked_) {
      end = RunSaverOnce();
      if (stopAsked_ || !LeftLocked(end)) break;
      milliseconds pause = saver_.UntilNextStart().value_or(milliseconds(0));
      std::fprintf(stderr, "quellix: the saver %s while the session is locked: it starts again in %.1f s\n",
                   end.Describe().c_str(), double(pause.count()) / 1000);
      if (!Pause(pause)) break;
    }
    return end;
  }

  bool stopAsked() const { return stopAsked_; }

 private:
  // Its end; exit code 127 when it could not be started.
  ChildEnd RunSaverOnce() {
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return {127, 0};
    bool started = saver_.Start(command_, {report[1]});
    if (!started) std::perror("quellix: the saver cannot be started");
    close(report[1]);
    ChildEnd end = started ? Watch(report[0]) : ChildEnd{127, 0};
    close(report[0]);
    return end;
  }

  // Until the saver ends: notes its report of the lock, and passes on the
  // signals that we get.
  ChildEnd Watch(int reportFd) {
    pollfd watched[] = {{saver_.endFd(), POLLIN, 0}, {reportFd, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    while (!(watched[0].revents & POLLIN)) {
      if (poll(watched, 3, -1) < 0 && errno != EINTR) break;
      char bytes[16];
      if ((watched[1].revents & POLLIN) && read(reportFd, bytes, sizeof bytes) > 0) locked_ = true;
      if (watched[1].revents & POLLHUP) watched[1].fd = -1;  // it has closed it
      if (watched[2].revents & POLLIN) PassSignalsOn();
    }
    return saver_.Wait();
  }

  void PassSignalsOn() {
    char bytes[16];
    while (read(wakeFd_, bytes, sizeof bytes) > 0) {
    }
    if (int signal = emu::TakeTerminationRequest()) {
      stopAsked_ = true;
      if (saver_.running()) kill(saver_.pid(), signal);
    }
    if (emu::TakeRenewalRequest() && saver_.running()) kill(saver_.pid(), SIGUSR1);
  }

  // The session stays locked without a saver: one of ours locked it, and
  // this one ended neither unlocked nor with the compositor gone.
  bool LeftLocked(const ChildEnd& end) const {
    return locked_ && (end.signal != 0 || (end.exitCode != 0 && end.exitCode != emu::kDisplayFailureExit));
  }

  // False when a terminating signal came meanwhile.
  bool Pause(milliseconds pause) {
    const auto until = std::chrono::steady_clock::now() + pause;
    pollfd woken{wakeFd_, POLLIN, 0};
    while (!stopAsked_ && std::chrono::steady_clock::now() < until) {
      auto left = std::chrono::duration_cast<milliseconds>(until - std::chrono::steady_clock::now());
      if (poll(&woken, 1, int(left.count()) + 1) > 0) PassSignalsOn();
    }
    return !stopAsked_;
  }

  std::vector<std::string> command_;
  int wakeFd_;
  // Never given up while the session may stay locked; and it outlives us, so
  // that a keeper killed leaves a saver that can still unlock.
  emu::RestartingChild saver_{emu::RestartRules{.pauses = {}, .mostFailures = {}, .endsWithParent = false}};
  bool locked_ = false;
  bool stopAsked_ = false;
};

}  // namespace

bool KeepsTheSaver(const std::string& tail, const DisplayOptions& options) {
  const emu::DisplayBackEnd* backEnd = ChosenBackEnd(options);
  return !IsSet(std::getenv(kLockReportVariable)) && ShowsTheFullScreenSaver(tail) && backEnd &&
         std::strcmp(backEnd->kind, "wayland") == 0 && components::PasswordSwitchedOn();
}

int KeepSaverRunning(char** argv) {
  std::vector<std::string> command{ThisProgram()};
  int wake[2];
  if (command[0].empty() || setenv(kLockReportVariable, std::to_string(kReportFd).c_str(), 1) != 0 ||
      pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    std::perror("quellix: cannot start the saver");
    return -1;
  }
  for (char** argument = argv + 1; *argument != nullptr; ++argument) command.push_back(*argument);
  emu::DeferTermination(wake[1]);
  Keeper keeper(std::move(command), wake[0]);
  ChildEnd end = keeper.Run();
  emu::EndDeferral();
  // Ended as the saver ended, unless a signal asked us (main ends by it).
  if (end.signal != 0 && !keeper.stopAsked()) emu::EndBySignal(end.signal);
  return end.exitCode;
}

}  // namespace startup
