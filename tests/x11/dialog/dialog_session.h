// One run of the setup dialog on an X server of its own: an Xvfb on a free
// display, the program that shows the dialog in a fresh Windows directory,
// and xdotool for the user's keys and clicks.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_home.h"
#include "tests/support/xvfb.h"

namespace dialogtest {

constexpr std::chrono::seconds kPatience{30};  // generous: CI machines may be slow and busy

// Checks condition until it holds or kPatience has passed.
bool WaitUntil(const std::function<bool()>& condition);

// Runs a program with the environment's variables changed as given (an
// empty value removes one); its standard error goes to errorFile.
pid_t Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
            const std::string& errorFile);

// The exit code once the process has ended within kPatience, else none.
std::optional<int> WaitForExit(pid_t pid);

struct Drawing {
  std::size_t colours = 0;
  std::size_t darkPixels = 0;  // text and outlines
};

class DialogSession {
 public:
  // Starts the server and quellix with the arguments; the program finds
  // home's profile.
  explicit DialogSession(const TempHome& home, const std::vector<std::string>& arguments = {"/c"});
  ~DialogSession();
  DialogSession(const DialogSession&) = delete;
  DialogSession& operator=(const DialogSession&) = delete;

  // The dialog's window once it is shown and has the keyboard focus, else 0.
  ::Window WaitForDialog();

  // What the dialog's window shows now.
  Drawing LookAtDialog();

  // The pixel of a point in the template's dialog units, from the window's
  // size: the template is 287 by 134 units.
  std::pair<int, int> PixelOf(int x, int y);

  // The window manager's close button: WM_DELETE_WINDOW.
  void Close();

  // Keys as xdotool names them ("Tab", "alt+p"), typed in the dialog.
  void Type(const std::vector<std::string>& keys);
  // A click at a point of the dialog's window.
  void Click(int x, int y);

  // Sends the program a signal.
  void Signal(int signal);

  // The program's exit code once it has ended (128 + a signal that ended it), else none.
  std::optional<int> WaitForExit();

 private:
  void Xdotool(std::vector<std::string> arguments);

  std::unique_ptr<x11test::Xvfb> server_;
  pid_t program_ = -1;
  std::string name_;  // ":N"
  ::Display* display_ = nullptr;
  ::Window dialog_ = 0;
  std::vector<std::string> environment_;
};

}  // namespace dialogtest
