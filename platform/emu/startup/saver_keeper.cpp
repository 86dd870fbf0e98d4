#include "platform/emu/startup/saver_keeper.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/components/password_switch.h"
#include "platform/emu/kernel/restart_pause.h"
#include "platform/emu/startup/this_program.h"
#include "platform/emu/kernel/termination_signals.h"
#include "platform/emu/startup/command_tail.h"
#include "platform/emu/user/display_failure.h"
#include "platform/emu/wayland/lock_report.h"

extern char** environ;

namespace startup {
namespace {

using Clock = std::chrono::steady_clock;
using emu::wayland::kLockReportVariable;

// How a saver ended: its exit code, or the signal that ended it.
struct SaverEnd {
  int exitCode = 0;
  int signal = 0;
};

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

// Readable once the process has ended. The system call itself: Debian 13's
// header declares pidfd_open without C linkage.
int EndDescriptor(pid_t pid) { return int(syscall(SYS_pidfd_open, pid, 0)); }

// Our environment, but for a report descriptor of our own parent's.
std::vector<std::string> SaverEnvironment(int reportFd) {
  std::vector<std::string> variables;
  const std::string ours = std::string(kLockReportVariable) + "=";
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::strncmp(*entry, ours.c_str(), ours.size()) != 0) variables.push_back(*entry);
  }
  variables.push_back(ours + std::to_string(reportFd));
  return variables;
}

class Keeper {
 public:
  Keeper(std::string program, char** argv, int wakeFd) : program_(std::move(program)), argv_(argv), wakeFd_(wakeFd) {}

  // Starts the saver until it ends and no saver is needed any more.
  SaverEnd Run() {
    emu::RestartPause pauses;
    SaverEnd end{127, 0};
    while (!stopAsked_) {
      pauses.Started(Clock::now());
      end = RunSaverOnce();
      if (stopAsked_ || !LeftLocked(end)) break;
      std::fprintf(stderr, "quellix: the saver %s %d while the session is locked: it starts again\n",
                   end.signal ? "was ended by signal" : "ended with code", end.signal ? end.signal : end.exitCode);
      if (!Pause(pauses.Ended(Clock::now()))) break;
    }
    return end;
  }

  bool locked() const { return locked_; }
  bool stopAsked() const { return stopAsked_; }

 private:
  SaverEnd RunSaverOnce() {
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return {127, 0};
    std::vector<std::string> variables = SaverEnvironment(report[1]);
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
      fcntl(report[1], F_SETFD, 0);  // the one descriptor of ours it keeps
      execve(program_.c_str(), argv_, envp.data());
      _exit(127);
    }
    close(report[1]);
    SaverEnd end = pid > 0 ? Watch(pid, report[0]) : SaverEnd{127, 0};
    close(report[0]);
    return end;
  }

  // Until the saver ends: notes its report of the lock, and passes on the
  // signals that we get.
  SaverEnd Watch(pid_t pid, int reportFd) {
    int ended = EndDescriptor(pid);
    pollfd watched[] = {{ended, POLLIN, 0}, {reportFd, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    while (ended >= 0 && !(watched[0].revents & POLLIN)) {
      if (poll(watched, 3, -1) < 0 && errno != EINTR) break;
      char bytes[16];
      if ((watched[1].revents & POLLIN) && read(reportFd, bytes, sizeof bytes) > 0) locked_ = true;
      if (watched[1].revents & POLLHUP) watched[1].fd = -1;  // it has closed it
      if (watched[2].revents & POLLIN) PassSignalsOn(pid);
    }
    if (ended >= 0) close(ended);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFSIGNALED(status) ? SaverEnd{0, WTERMSIG(status)} : SaverEnd{WEXITSTATUS(status), 0};
  }

  void PassSignalsOn(pid_t pid) {
    char bytes[16];
    while (read(wakeFd_, bytes, sizeof bytes) > 0) {
    }
    if (int signal = emu::TakeTerminationRequest()) {
      stopAsked_ = true;
      if (pid > 0) kill(pid, signal);
    }
    if (emu::TakeRenewalRequest() && pid > 0) kill(pid, SIGUSR1);
  }

  // The session stays locked without a saver: one of ours locked it, and
  // this one ended neither unlocked nor with the compositor gone.
  bool LeftLocked(const SaverEnd& end) const {
    return locked_ && (end.signal != 0 || (end.exitCode != 0 && end.exitCode != emu::kDisplayFailureExit));
  }

  // False when a terminating signal came meanwhile.
  bool Pause(std::chrono::milliseconds pause) {
    const auto until = Clock::now() + pause;
    pollfd woken{wakeFd_, POLLIN, 0};
    while (!stopAsked_ && Clock::now() < until) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
      if (poll(&woken, 1, int(left.count()) + 1) > 0) PassSignalsOn(-1);
    }
    return !stopAsked_;
  }

  std::string program_;
  char** argv_;
  int wakeFd_;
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
  std::string program = ThisProgram();
  int wake[2];
  if (program.empty() || pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    std::perror("quellix: cannot start the saver");
    return -1;
  }
  emu::DeferTermination(wake[1]);
  Keeper keeper(program, argv, wake[0]);
  SaverEnd end = keeper.Run();
  emu::EndDeferral();
  // Ended as the saver ended, unless a signal asked us (main ends by it).
  if (end.signal != 0 && !keeper.stopAsked()) emu::EndBySignal(end.signal);
  return end.exitCode;
}

}  // namespace startup
