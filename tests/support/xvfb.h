// An Xvfb server of its own for one test: on a display number that is free,
// ready to accept connections when the constructor returns, killed at the end.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace x11test {

constexpr std::chrono::seconds kPatience{20};  // generous: CI machines may be slow and busy

class Xvfb {
 public:
  Xvfb(int width, int height, int depth, const std::vector<std::string>& extraArguments = {});
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  const std::string& name() const { return name_; }  // ":N", empty when it did not start
  pid_t pid() const { return pid_; }
  Display* Connect() const;  // a client connection of the test's own

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// Checks condition until it holds or kPatience has passed.
bool WaitUntil(const std::function<bool()>& condition);

// The next event on display that matches, read within kPatience.
std::optional<XEvent> WaitForEvent(Display* display, const std::function<bool(const XEvent&)>& matches);

}  // namespace x11test
