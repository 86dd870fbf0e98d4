/*
 * Starts an Xvfb process, learns its display number through a pipe, and offers polling helpers
 * bounded by kPatience. A failed start leaves the name empty, and Connect then returns null. The
 * destructor asks the server to end before it forces it.
 */
#include "tests/support/xvfb.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "tests/support/child_process.h"

namespace x11test {
namespace {

using Clock = std::chrono::steady_clock;

// Xvfb writes the display number it chose to this descriptor once it listens.
std::string ReadDisplayNumber(int fd) {
  std::string number;
  auto deadline = Clock::now() + kPatience;
  while (Clock::now() < deadline) {
    pollfd ready{fd, POLLIN, 0};
    // Waits at most 100 ms at a time, so that the deadline is checked even when nothing arrives.
    if (poll(&ready, 1, 100) <= 0) continue;
    char c = 0;
    // End of file, as when the server exits early, leaves the loop at once and gives an empty
    // number.
    if (read(fd, &c, 1) != 1) break;
    if (c == '\n') return number;
    number += c;
  }
  return {};
}

}  // namespace

Xvfb::Xvfb(int width, int height, int depth, const std::vector<std::string>& extraArguments) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return;
  std::vector<std::string> arguments = {
      "Xvfb",
      "-displayfd",
      std::to_string(pipeEnds[1]),
      "-screen",
      "0",
      std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth),
      "-nolisten",
      "tcp",
      "-noreset"};
  arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
  pid_ = StartChild(arguments, {}, "", "");
  // Our copy of the write end must be closed before reading, or the pipe would never report end of
  // file.
  close(pipeEnds[1]);
  std::string number = pid_ > 0 ? ReadDisplayNumber(pipeEnds[0]) : "";
  close(pipeEnds[0]);
  if (!number.empty()) name_ = ":" + number;
}

Xvfb::~Xvfb() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  auto deadline = Clock::now() + std::chrono::seconds(5);
  // Zero means that the child still runs; any other result ends the wait.
  while (waitpid(pid_, nullptr, WNOHANG) == 0) {
    if (Clock::now() > deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

Display* Xvfb::Connect() const { return name_.empty() ? nullptr : XOpenDisplay(name_.c_str()); }

bool WaitUntil(const std::function<bool()>& condition) {
  auto deadline = Clock::now() + kPatience;
  while (!condition()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

std::optional<XEvent> WaitForEvent(Display* display, const std::function<bool(const XEvent&)>& matches) {
  std::optional<XEvent> found;
  WaitUntil([&] {
    // XNextEvent blocks on an empty queue, which would defeat the time limit, so it is called only
    // when an event is pending.
    while (!found && XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      // Events that do not match are taken off the queue and lost to later waits, while those
      // behind the match stay queued.
      if (matches(event)) found = event;
    }
    return found.has_value();
  });
  return found;
}

}  // namespace x11test
