/*
 * Starts a program by fork and exec, notices its end through a pidfd, and turns that end into the
 * time at which the next start is due. A successful Start sets pid_ and endFd_ together and Forget
 * clears both. Reap and Wait go through Collect, which counts the end by Failed, while Stop
 * collects the child itself and leaves the count alone. The caller waits out UntilNextStart and
 * calls Start again.
 */
#include "platform/emu/kernel/restarting_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace emu {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// In the child, between fork and exec: only calls that are safe there.
// Every descriptor moves above the passed ones' places first, so that none is
// overwritten before it is moved; whatever else is open closes on exec.
[[noreturn]] void ExecChild(char* const* argv, const std::vector<int>& passFds, int reportFd, pid_t parent,
                            bool endsWithParent) {
  if (endsWithParent) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);  // the parent ended before the line above
  }
  // The targets are 3 to 10 at most, so copies from 100 up cannot collide with them. With passFds
  // {4, 3}, a direct dup2(4, 3) would overwrite 3 before it is moved to 4.
  constexpr int kAbove = 100;
  reportFd = fcntl(reportFd, F_DUPFD_CLOEXEC, kAbove);
  int moved[kMostPassedFds];
  for (std::size_t i = 0; i < passFds.size(); ++i) moved[i] = fcntl(passFds[i], F_DUPFD_CLOEXEC, kAbove);
  // dup2 leaves close-on-exec off on its result, so these places stay open over the exec, unlike
  // the copies above.
  for (std::size_t i = 0; i < passFds.size(); ++i) dup2(moved[i], 3 + int(i));
  close_range(3 + unsigned(passFds.size()), ~0u, CLOSE_RANGE_CLOEXEC);
  // An exec keeps blocked signals blocked and ignored ones ignored, so the parent's settings would
  // otherwise reach the new program.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  signal(SIGPIPE, SIG_DFL);
  execv(argv[0], argv);
  int error = errno;
  [[maybe_unused]] ssize_t told = write(reportFd, &error, sizeof error);
  _exit(127);
}

// The child's exec failure comes back through a pipe that exec closes.
int ExecError(int reportFd) {
  int error = 0;
  ssize_t got;
  do got = read(reportFd, &error, sizeof error);
  while (got < 0 && errno == EINTR);
  return got == sizeof error ? error : 0;
}

}  // namespace

std::string ChildEnd::Describe() const {
  if (signal != 0) return "was killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
  return "exited with code " + std::to_string(exitCode);
}

RestartingChild::~RestartingChild() {
  if (running()) Stop(milliseconds(0));
}

bool RestartingChild::Start(const std::vector<std::string>& command, const std::vector<int>& passFds) {
  if (running()) return true;
  if (command.empty() || passFds.size() > kMostPassedFds) {
    errno = EINVAL;
    return false;
  }
  std::vector<char*> argv;
  for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return false;
  pid_t parent = getpid();
  pid_t pid = fork();
  if (pid == 0) ExecChild(argv.data(), passFds, report[1], parent, rules_.endsWithParent);
  // The parent's own write end has to go first: while it is open, the read in ExecError would
  // never see the end of the pipe after a successful exec.
  close(report[1]);
  int error = pid < 0 ? errno : ExecError(report[0]);
  close(report[0]);
  pause_.Started(Clock::now());
  // glibc's wrapper lacks C linkage in some releases (2.41): the call itself serves all.
  int endFd = error == 0 ? int(syscall(SYS_pidfd_open, pid, 0)) : -1;
  if (error == 0 && endFd < 0) {  // a child whose end nobody would hear of must not run
    error = errno;
    kill(pid, SIGKILL);
  }
  if (error != 0) {
    while (pid > 0 && waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    Failed();
    errno = error;
    return false;
  }
  pid_ = pid;
  endFd_ = endFd;
  return true;
}

std::optional<ChildEnd> RestartingChild::Reap() { return Collect(WNOHANG); }

ChildEnd RestartingChild::Wait() {
  std::optional<ChildEnd> end;
  while (running() && !(end = Collect(0))) {
  }
  return end.value_or(ChildEnd{});
}

std::optional<ChildEnd> RestartingChild::Collect(int waitOptions) {
  if (!running()) return std::nullopt;
  int status = 0;
  pid_t got = waitpid(pid_, &status, waitOptions);
  // 0 means that the child still runs (WNOHANG). An error other than EINTR counts as an end with
  // code 0, so that Wait does not loop on it.
  if (got == 0 || (got < 0 && errno == EINTR)) return std::nullopt;
  ChildEnd end;
  if (got > 0 && WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  if (got > 0 && WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
  Forget();
  Failed();
  return end;
}

std::optional<milliseconds> RestartingChild::UntilNextStart() const {
  if (running() || gaveUp()) return std::nullopt;
  auto left = std::chrono::duration_cast<milliseconds>(nextStart_ - Clock::now());
  return std::max(left, milliseconds(0));
}

void RestartingChild::Stop(milliseconds patience) {
  if (!running()) return;
  kill(pid_, SIGTERM);
  pollfd ended{endFd_, POLLIN, 0};
  int waited;
  do waited = poll(&ended, 1, int(patience.count()));
  while (waited < 0 && errno == EINTR);
  if (waited <= 0) kill(pid_, SIGKILL);
  while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
  Forget();
  nextStart_ = Clock::now();
}

// With the default pauses, a third short run in a row puts the next start 1000 ms ahead (250, 500,
// 1000).
void RestartingChild::Failed() {
  Clock::time_point now = Clock::now();
  nextStart_ = now + pause_.Ended(now);
}

void RestartingChild::Forget() {
  if (endFd_ >= 0) close(endFd_);
  endFd_ = -1;
  // Once collected, the number may belong to another process; -1 keeps Stop from signalling that
  // one.
  pid_ = -1;
}

}  // namespace emu
