// The fault guard on Windows. A fault that no handler takes reaches the
// platform's unhandled-exception filter; when that has no one else to ask
// (no debugger), it asks ours: the system's handler runs and the process
// ends with FAULT_EXIT_CODE. The platform keeps its own display: nothing is
// to be put back.
#include "platform/windows/native.h"

namespace {

win::FAULTHANDLER onFault = nullptr;
LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = nullptr;
bool installed = false;

DWORD WINAPI EndAfterFault(void*) {
  if (onFault != nullptr) onFault();
  // Nothing more of the process runs, not even its exit handlers.
  ::TerminateProcess(::GetCurrentProcess(), win::FAULT_EXIT_CODE);
  return 0;
}

// After a stack overflow the faulting thread has no stack left to run the
// handler on: a thread of its own does it.
LONG WINAPI OnUnhandledFault(EXCEPTION_POINTERS*) {
  HANDLE ender = ::CreateThread(nullptr, 0, &EndAfterFault, nullptr, 0, nullptr);
  if (ender == nullptr || ::WaitForSingleObject(ender, INFINITE) != WAIT_OBJECT_0) EndAfterFault(nullptr);
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

namespace win {

void SetFaultGuard(FAULTHANDLER handler) {
  onFault = handler;
  if (handler != nullptr && !installed) {
    previousFilter = ::SetUnhandledExceptionFilter(&OnUnhandledFault);
    installed = true;
  } else if (handler == nullptr && installed) {
    ::SetUnhandledExceptionFilter(previousFilter);
    installed = false;
  }
}

}  // namespace win
