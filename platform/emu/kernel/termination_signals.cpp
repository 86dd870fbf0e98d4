#include "platform/emu/kernel/termination_signals.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace emu {
namespace {

// The handler may read only what is fixed in size and flagged when complete.
struct TemporarySlot {
  char path[PATH_MAX];
  volatile std::sig_atomic_t used;
};
constexpr int kMostTemporaryFiles = 16;
TemporarySlot temporaries[kMostTemporaryFiles];

sigset_t handledSignals;
volatile std::sig_atomic_t deferring = 0;
volatile std::sig_atomic_t wakeFd = -1;
volatile std::sig_atomic_t pendingTermination = 0;  // not yet acted on by the loop
volatile std::sig_atomic_t endingSignal = 0;        // the one the program ends by
volatile std::sig_atomic_t renewalRequested = 0;

void RemoveTemporaries() {
  for (TemporarySlot& slot : temporaries) {
    if (slot.used) unlink(slot.path);
  }
}

void WakeLoop() {
  int fd = wakeFd;
  char byte = 's';
  if (fd >= 0) [[maybe_unused]]
    ssize_t ignored = write(fd, &byte, 1);  // a full pipe is awake already
}

void OnTermination(int signal) {
  if (!deferring) EndBySignal(signal);
  endingSignal = signal;
  pendingTermination = signal;
  WakeLoop();
}

void OnRenewal(int) {
  if (!deferring) return;
  renewalRequested = 1;
  WakeLoop();
}

void SetHandler(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, nullptr);
}

// A signal ignored from the start (nohup, a background job) stays ignored.
bool IgnoredFromTheStart(int signal) {
  struct sigaction current {};
  return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

// Blocks the handled signals while the list of temporary files changes.
class SignalsHeld {
 public:
  SignalsHeld() { pthread_sigmask(SIG_BLOCK, &handledSignals, &previous_); }
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace

void HandleTerminationSignals(std::initializer_list<int> more) {
  static bool setUp = false;
  if (!setUp) sigemptyset(&handledSignals);
  setUp = true;
  for (std::initializer_list<int> group : {std::initializer_list<int>{SIGTERM, SIGINT, SIGHUP}, more}) {
    for (int signal : group) {
      if (IgnoredFromTheStart(signal)) continue;
      sigaddset(&handledSignals, signal);
      SetHandler(signal, OnTermination);
    }
  }
}

void HandleRenewalSignal() { SetHandler(SIGUSR1, OnRenewal); }

int CreateTemporaryFile(std::string& pattern) {
  if (pattern.size() >= PATH_MAX) {
    errno = ENAMETOOLONG;
    return -1;
  }
  SignalsHeld held;
  for (TemporarySlot& slot : temporaries) {
    if (slot.used) continue;
    int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    std::memcpy(slot.path, pattern.c_str(), pattern.size() + 1);
    std::atomic_signal_fence(std::memory_order_release);
    slot.used = 1;
    return fd;
  }
  errno = EMFILE;
  return -1;
}

void KeepOnTermination(const std::string& path) {
  SignalsHeld held;
  for (TemporarySlot& slot : temporaries) {
    if (slot.used && path == slot.path) slot.used = 0;
  }
}

void DeferTermination(int fd) {
  wakeFd = fd;
  deferring = 1;
}

void EndDeferral() {
  deferring = 0;
  wakeFd = -1;
}

int TakeTerminationRequest() {
  int signal = pendingTermination;
  pendingTermination = 0;
  return signal;
}

bool TakeRenewalRequest() {
  bool requested = renewalRequested != 0;
  renewalRequested = 0;
  return requested;
}

void EndIfTerminated() {
  EndDeferral();
  if (endingSignal != 0) EndBySignal(endingSignal);
}

// Safe inside a signal handler: it only unlinks, resets and raises.
void EndBySignal(int signal) {
  RemoveTemporaries();
  SetHandler(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  _exit(128 + signal);  // for a signal whose default is to go on
}

}  // namespace emu
