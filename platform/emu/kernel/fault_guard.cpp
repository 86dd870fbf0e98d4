// The fault guard on Linux: the fatal signals of a fault, and those whose
// default would write a core file, end the process with FAULT_EXIT_CODE after
// the system's handler. Nothing of the display needs putting back: the X
// server takes back the process's windows, grabs and colormaps when its
// connection closes with the exit.
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>

#include "platform/emu/kernel/fault_testing.h"
#include "platform/win32.h"

namespace {

constexpr std::array kFatalSignals{SIGSEGV, SIGBUS,  SIGFPE, SIGILL, SIGABRT,
                                   SIGQUIT, SIGTRAP, SIGSYS, SIGXCPU};

std::atomic<win::FAULTHANDLER> onFault{nullptr};
std::atomic<void (*)()> afterFault{nullptr};
std::array<struct sigaction, kFatalSignals.size()> previousActions;
stack_t previousStack;
bool installed = false;

// A stack overflow leaves no stack for the handler: it runs on its own.
alignas(16) char handlerStack[64 * 1024];

void OnFatalSignal(int) {
  if (auto handler = onFault.load()) handler();
  if (auto hook = afterFault.load()) hook();
  _exit(win::FAULT_EXIT_CODE);
}

void Install() {
  stack_t alternate{};
  alternate.ss_sp = handlerStack;
  alternate.ss_size = sizeof handlerStack;
  sigaltstack(&alternate, &previousStack);
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  action.sa_flags = SA_ONSTACK | SA_RESETHAND;
  sigfillset(&action.sa_mask);
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i)
    sigaction(kFatalSignals[i], &action, &previousActions[i]);
  installed = true;
}

void Remove() {
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i)
    sigaction(kFatalSignals[i], &previousActions[i], nullptr);
  sigaltstack(&previousStack, nullptr);
  installed = false;
}

}  // namespace

namespace emu {

void SetAfterFaultHook(void (*hook)()) { afterFault = hook; }

}  // namespace emu

namespace win {

void SetFaultGuard(FAULTHANDLER handler) {
  onFault = handler;
  if (handler && !installed) Install();
  if (!handler && installed) Remove();
}

}  // namespace win
