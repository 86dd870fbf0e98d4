// X errors: the ones a request is expected to raise are trapped where they are
// made; any other ends the run with a clear message, as does the loss of the
// server. Errors about windows that someone else destroyed are expected too.
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "platform/emu/user/display_failure.h"

namespace emu::x11 {

using emu::kDisplayFailureExit;

// Installs the process's Xlib error handlers; displayName goes into messages.
void InstallErrorHandlers(const std::string& displayName);

// Catches the errors of the requests made while it lives.
class ErrorTrap {
 public:
  explicit ErrorTrap(::Display* display);
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  // Waits for the server to answer everything so far; the first error code or Success.
  int Finish();
  void Record(int code);

 private:
  ::Display* display_;
  ErrorTrap* outer_;
  int code_ = Success;
};

// The server's name for an error code, such as "BadMatch (invalid parameter attributes)".
std::string ErrorText(::Display* display, int code);

// The window is gone (its DestroyNotify came): late errors about it are expected.
void ForgetResource(XID id);

// Ends the run when an unexpected error has come in. Call after reading events.
void CheckErrors(::Display* display);

// Prints "quellix: <message>" and exits with kDisplayFailureExit.
[[noreturn]] void EndRun(const std::string& message);

}  // namespace emu::x11
