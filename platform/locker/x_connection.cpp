#include "platform/locker/x_connection.h"

#include <X11/extensions/Xrandr.h>

#include <cstdio>

namespace locker {
namespace {

int quietDepth = 0;

int SayError(::Display* display, XErrorEvent* error) {
  if (quietDepth > 0) return 0;
  char text[160] = {};
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(
      stderr,
      "quellix: the X server refused a request of the locker (%s, request %d): the screen stays locked\n",
      text, error->request_code);
  return 0;
}

// Xlib calls it, then the display's exit handler below; neither may end the lock.
int NoteLostConnection(::Display*) { return 0; }

void MarkLost(::Display*, void* lost) { *static_cast<bool*>(lost) = true; }

}  // namespace

std::unique_ptr<XConnection> XConnection::Open(const char* name, std::string* why) {
  ::Display* display = XOpenDisplay(name);
  if (display == nullptr) {
    *why = std::string("cannot connect to the X server ") + XDisplayName(name);
    return nullptr;
  }
  return std::unique_ptr<XConnection>(new XConnection(display));
}

XConnection::XConnection(::Display* display) : display_(display) {
  XSetErrorHandler(SayError);
  XSetIOErrorHandler(NoteLostConnection);
  XSetIOErrorExitHandler(display_, MarkLost, &lost_);
  int error = 0;
  if (!XRRQueryExtension(display_, &randrEvents_, &error)) randrEvents_ = -1;
}

// A lost connection is closed without a word to the server: Xlib knows it is gone.
XConnection::~XConnection() { XCloseDisplay(display_); }

QuietErrors::QuietErrors(::Display* display) : display_(display) { ++quietDepth; }

QuietErrors::~QuietErrors() {
  XSync(display_, False);
  --quietDepth;
}

}  // namespace locker
