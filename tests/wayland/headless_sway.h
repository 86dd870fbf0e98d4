// A headless sway of the test's own (no GPU, the pixman renderer, no input
// devices), run as an ordinary user, since sway refuses root: `nobody` when
// the test runs as root. Its runtime folder is a temporary one that goes
// away with it. Outputs are 320x240 unless asked otherwise.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace waylandtest {

class HeadlessSway {
 public:
  explicit HeadlessSway(int outputs = 1);
  ~HeadlessSway();  // kills it if it still runs
  HeadlessSway(const HeadlessSway&) = delete;
  HeadlessSway& operator=(const HeadlessSway&) = delete;

  bool started() const { return !socket_.empty(); }
  const std::string& why() const { return why_; }  // why it did not start
  pid_t pid() const { return pid_; }
  // WAYLAND_DISPLAY and XDG_RUNTIME_DIR for a client of it.
  std::vector<std::string> ClientEnvironment() const;
  const std::string& socketName() const { return socket_; }
  const std::string& runtimeDir() const { return runtime_; }
  // swaymsg with these arguments; true when it succeeded.
  bool Message(const std::vector<std::string>& arguments) const;
  bool Quit();  // asks it to exit and waits for it
  // A keyboard on its seat from now on, as a user has one: sway sends keys
  // only to clients that had a keyboard before the key came.
  bool PlugKeyboard();

 private:
  std::string FindFile(const std::string& prefix) const;

  pid_t pid_ = -1;
  pid_t keyboard_ = -1;
  std::string folder_;
  std::string runtime_;
  std::string socket_;
  std::string ipcSocket_;
  std::string why_;
};

// The exit code of a child process once it ended, -1000 - signal when a
// signal ended it, or -1 when it did not end within patience (it is killed).
int WaitForExit(pid_t pid, std::chrono::seconds patience);

// Runs a client program (grim, wtype, swaymsg) against the sway, with its
// standard output to outputFile ("" for none); its exit code, -1 when it did
// not end in time.
int RunClient(const HeadlessSway& sway, const std::vector<std::string>& command,
              const std::string& outputFile = "");

}  // namespace waylandtest
