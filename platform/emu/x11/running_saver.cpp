#include "platform/emu/x11/running_saver.h"

#include <X11/extensions/XRes.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/emu/x11/x_errors.h"

namespace emu::x11 {
namespace {

Atom SelectionOf(::Display* display, int screen) {
  std::string name = "QUELLIX_SAVER_S" + std::to_string(screen);
  return XInternAtom(display, name.c_str(), False);
}

// The process that made the window, as the server knows it from the
// connection itself; -1 when it cannot say (no X-Resource 1.2, a remote client).
pid_t ProcessOf(::Display* display, ::Window window) {
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XResQueryExtension(display, &event, &error) || !XResQueryVersion(display, &major, &minor) ||
      (major == 1 && minor < 2))
    return -1;
  XResClientIdSpec spec{window, XRES_CLIENT_ID_PID_MASK};
  long count = 0;
  XResClientIdValue* ids = nullptr;
  ErrorTrap trap(display);  // it may be gone already
  pid_t pid = -1;
  if (XResQueryClientIds(display, 1, &spec, &count, &ids) == Success) {
    for (long i = 0; i < count; ++i) {
      if (ids[i].spec.mask & XRES_CLIENT_ID_PID_MASK) pid = XResGetClientPid(&ids[i]);
    }
    XResClientIdsDestroy(count, ids);
  }
  return trap.Finish() == Success ? pid : -1;
}

std::string ProcessFile(const std::string& process, const char* name) {
  std::ifstream file("/proc/" + process + "/" + name);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The real user id of the "Uid:" line; -1 when there is none.
long RealUser(const std::string& status) {
  std::size_t line = status.find("\nUid:");
  return line == std::string::npos ? -1 : std::strtol(status.c_str() + line + 5, nullptr, 10);
}

// The same user, and the same program by its name (a process that keeps its
// memory private shows no more of itself to the same user).
bool RunsThisProgram(pid_t pid) {
  std::string process = std::to_string(pid);
  std::string name = ProcessFile(process, "comm");
  return pid > 0 && pid != getpid() && RealUser(ProcessFile(process, "status")) == long(getuid()) &&
         !name.empty() && name == ProcessFile("self", "comm");
}

}  // namespace

void ClaimRunningSaver(::Display* display, int screen, ::Window window) {
  XSetSelectionOwner(display, SelectionOf(display, screen), window, CurrentTime);
}

::Window RunningSaver(::Display* display, int screen) {
  ::Window owner = XGetSelectionOwner(display, SelectionOf(display, screen));
  if (owner == 0) return 0;
  return RunsThisProgram(ProcessOf(display, owner)) ? owner : 0;
}

}  // namespace emu::x11
