// The fault guard on Linux: the fatal signals of a fault end the process with
// FAULT_EXIT_CODE after the system's handler and the display's restore step.
#include "platform/emu/kernel/fault_guard.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>

#include "platform/win32.h"

namespace {

constexpr std::array kFatalSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

std::atomic<win::FAULTHANDLER> onFault{nullptr};
std::atomic<void (*)()> displayRestore{nullptr};
std::array<struct sigaction, kFatalSignals.size()> previousActions;
stack_t previousStack;
bool installed = false;

// A stack overflow leaves no stack for the handler: it runs on its own.
alignas(16) char handlerStack[64 * 1024];

void OnFatalSignal(int) {
  if (auto handler = onFault.load()) handler();
  if (auto restore = displayRestore.load()) restore();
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

void SetDisplayRestore(void (*restore)()) { displayRestore = restore; }

}  // namespace emu

namespace win {

void SetFaultGuard(FAULTHANDLER handler) {
  onFault = handler;
  if (handler && !installed) Install();
  if (!handler && installed) Remove();
}

}  // namespace win
