/*
 * Sorts X errors by who expects them. RecordError hands an error to the innermost live ErrorTrap
 * or, with none live, queues it for CheckErrors, which drops those about forgotten windows and
 * ends the run on the first other one. The wait is needed because an Xlib error handler must not
 * make requests, and exiting could. The trap chain is global, so traps must die in the reverse
 * order of their making.
 */
#include "platform/emu/x11/x_errors.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

namespace emu::x11 {
namespace {

struct PendingError {
  int code;
  int request;
  XID resource;
};

std::string serverName;
ErrorTrap* activeTrap = nullptr;
std::vector<PendingError> pendingErrors;
std::unordered_set<XID> forgottenResources;

int RecordError(::Display*, XErrorEvent* event) {
  if (activeTrap != nullptr) {
    activeTrap->Record(event->error_code);
  } else {
    pendingErrors.push_back({event->error_code, event->request_code, event->resourceid});
  }
  return 0;
}

// Xlib exits when this returns, and the connection is unusable: leave at once.
int ConnectionLost(::Display*) {
  std::fprintf(stderr, "quellix: lost the connection to the X server %s\n", serverName.c_str());
  // _Exit runs no destructors or exit handlers, which could call Xlib on the dead connection.
  std::_Exit(kDisplayFailureExit);
}

bool ExpectedError(const PendingError& error) {
  bool aboutWindow = error.code == BadWindow || error.code == BadDrawable;
  return aboutWindow && forgottenResources.count(error.resource) != 0;
}

std::string Describe(::Display* display, const PendingError& error) {
  char request[128] = "";
  std::string number = std::to_string(error.request);
  XGetErrorDatabaseText(display, "XRequest", number.c_str(), number.c_str(), request, sizeof request);
  char resource[32];
  std::snprintf(resource, sizeof resource, "0x%lx", static_cast<unsigned long>(error.resource));
  return "X error " + ErrorText(display, error.code) + " in request " + request + " on " + resource;
}

}  // namespace

std::string ErrorText(::Display* display, int code) {
  char text[256] = "";
  XGetErrorText(display, code, text, sizeof text);
  return text;
}

void InstallErrorHandlers(const std::string& displayName) {
  serverName = displayName;
  XSetErrorHandler(RecordError);
  XSetIOErrorHandler(ConnectionLost);
}

ErrorTrap::ErrorTrap(::Display* display) : display_(display), outer_(activeTrap) {
  XSync(display_, False);  // earlier requests' errors are not ours
  activeTrap = this;
}

// Finish runs while this trap is still the active one, so the errors of its last requests do not
// fall to the outer trap.
ErrorTrap::~ErrorTrap() {
  Finish();
  activeTrap = outer_;
}

int ErrorTrap::Finish() {
  XSync(display_, False);
  return code_;
}

void ErrorTrap::Record(int code) {
  if (code_ == Success) code_ = code;
}

void ForgetResource(XID id) { forgottenResources.insert(id); }

void CheckErrors(::Display* display) {
  std::vector<PendingError> errors;
  // An error can come in before the DestroyNotify that excuses it; judging the queue only after
  // events are read lets ForgetResource run first.
  errors.swap(pendingErrors);
  for (const PendingError& error : errors) {
    if (!ExpectedError(error)) EndRun(Describe(display, error));
  }
}

void EndRun(const std::string& message) {
  std::fprintf(stderr, "quellix: %s\n", message.c_str());
  std::exit(kDisplayFailureExit);
}

}  // namespace emu::x11
