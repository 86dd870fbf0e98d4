/*
 * Drives the setup dialog from outside, as a separate process on a private X server. The
 * constructor starts the server, connects to it and spawns the program; WaitForDialog then finds
 * the window and stores it in dialog_, which clicks, drawing checks and closing rely on, so it has
 * to succeed first. Keys and clicks go through xdotool processes that get the same environment as
 * the program, while window queries use the session's own connection. Waits on the dialog and on
 * processes share the polling in WaitUntil.
 */
#include "tests/x11/dialog/dialog_session.h"

#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <set>
#include <thread>

extern char** environ;

namespace dialogtest {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kTitle = "Quellix Setup";

void Stop(pid_t pid) {
  // kill with 0 or a negative number would signal a whole group of processes, not one.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  if (!WaitForExit(pid)) {
    kill(pid, SIGKILL);
    // SIGKILL cannot be ignored, so this wait needs no time limit; it also reaps the process.
    waitpid(pid, nullptr, 0);
  }
}

bool HasTitle(::Display* display, ::Window window) {
  char* name = nullptr;
  bool match = XFetchName(display, window, &name) && name && std::strcmp(name, kTitle) == 0;
  if (name) XFree(name);
  return match;
}

// A window listed by XQueryTree may be gone by the time it is asked about (the
// program under test makes and destroys its windows meanwhile): that is no error.
int IgnoreError(::Display*, XErrorEvent*) { return 0; }

::Window FindViewableDialog(::Display* display) {
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  ::Window found = 0;
  // Error handlers are process-wide. This sync lets errors of earlier requests reach the previous
  // handler, and the one at the end collects this search's own errors before that handler returns.
  XSync(display, False);
  XErrorHandler previous = XSetErrorHandler(IgnoreError);
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    XSetErrorHandler(previous);
    return 0;
  }
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
        HasTitle(display, children[i]))
      found = children[i];
  }
  if (children) XFree(children);
  XSync(display, False);
  XSetErrorHandler(previous);
  return found;
}

}  // namespace

bool WaitUntil(const std::function<bool()>& condition) {
  auto deadline = Clock::now() + kPatience;
  // The condition is tested before the clock, so one that already holds returns without sleeping.
  // A call to it that blocks is not cut short.
  while (!condition()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

pid_t Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
            const std::string& errorFile) {
  std::vector<std::string> variables;
  for (char** variable = environ; *variable; ++variable) {
    std::string entry = *variable;
    bool replaced = false;
    // Names are compared up to and including the '=', so "DISPLAY=:5" replaces DISPLAY but not a
    // variable whose name merely begins that way. Each change must contain '=': without one the
    // compared length is 0 and every inherited variable matches.
    for (const std::string& change : environment)
      replaced = replaced || entry.compare(0, change.find('=') + 1, change, 0, change.find('=') + 1) == 0;
    if (!replaced) variables.push_back(entry);
  }
  for (const std::string& change : environment)
    if (change.back() != '=') variables.push_back(change);
  std::vector<char*> envp, argv;
  // Pointers are taken only now that variables is complete, since a later push_back could move the
  // strings.
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = arguments;
  for (std::string& argument : args) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  // The pid is unspecified after a failure; -1 is the value that Stop and WaitForExit recognise as
  // no process.
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

std::optional<int> WaitForExit(pid_t pid) {
  int status = 0;
  // waitpid gives 0 while the process runs and -1 when it is not an unreaped child. Neither equals
  // pid, so asking about a process already reaped lasts the full kPatience.
  bool ended = pid > 0 && WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; });
  if (!ended) return std::nullopt;
  // An end by SIGTERM, signal 15, gives 143.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

DialogSession::DialogSession(const TempHome& home, const std::vector<std::string>& arguments) {
  server_ = std::make_unique<x11test::Xvfb>(800, 600, 24);
  name_ = server_->name();
  // Without a server, display_ stays null and program_ stays -1, so WaitForDialog returns 0 at
  // once.
  if (name_.empty()) return;
  display_ = XOpenDisplay(name_.c_str());
  environment_ = {"DISPLAY=" + name_, "QUELLIX_HOME=" + home.home().string(), "NO_AT_BRIDGE=1",
                  "GDK_BACKEND=x11"};
  std::vector<std::string> command = {QUELLIX_PROGRAM};
  command.insert(command.end(), arguments.begin(), arguments.end());
  program_ = Spawn(command, environment_, (home.root() / "program-errors.txt").string());
}

DialogSession::~DialogSession() {
  // The program ends first, then the connection, then the server: Xlib ends the whole test process
  // when it finds its server gone.
  Stop(program_);
  if (display_) XCloseDisplay(display_);
  server_.reset();
}

::Window DialogSession::WaitForDialog() {
  if (!display_) return 0;
  WaitUntil([&] { return (dialog_ = FindViewableDialog(display_)) != 0; });
  if (!dialog_) return 0;
  // The session starts no window manager to hand out the focus, so it is set here. The server
  // refuses it for a window that is not viewable, hence the check in the search. The sync makes it
  // take effect before xdotool sends keys over another connection.
  XSetInputFocus(display_, dialog_, RevertToPointerRoot, CurrentTime);
  XSync(display_, False);
  return dialog_;
}

void DialogSession::Signal(int signal) {
  if (program_ > 0) kill(program_, signal);
}

std::optional<int> DialogSession::WaitForExit() {
  std::optional<int> code = dialogtest::WaitForExit(program_);
  if (code) program_ = -1;  // reaped: the number may be another process's soon
  return code;
}

void DialogSession::Xdotool(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "xdotool");
  // Waiting for xdotool to finish keeps successive keys and clicks in order.
  dialogtest::WaitForExit(Spawn(arguments, environment_, "/dev/null"));
}

void DialogSession::Type(const std::vector<std::string>& keys) {
  std::vector<std::string> arguments = {"key", "--delay", "30"};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  Xdotool(arguments);
}

void DialogSession::Click(int x, int y) {
  Xdotool(
      {"mousemove", "--window", std::to_string(dialog_), std::to_string(x), std::to_string(y), "click", "1"});
}

Drawing DialogSession::LookAtDialog() {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, dialog_, &attributes);
  XImage* image = XGetImage(display_, dialog_, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                            AllPlanes, ZPixmap);
  if (!image) return {};
  std::set<unsigned long> colours;
  Drawing drawing;
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x) {
      unsigned long pixel = XGetPixel(image, x, y);
      colours.insert(pixel);
      // The shifts rely on eight bits per channel, as on the 24-bit screen the constructor asks
      // for.
      unsigned sum = unsigned((pixel >> 16) & 0xFF) + unsigned((pixel >> 8) & 0xFF) + unsigned(pixel & 0xFF);
      // Dark means a channel average below 96, a sum under 288: 0x404040 sums to 192 and counts,
      // 0x808080 sums to 384 and does not.
      drawing.darkPixels += sum < 3 * 96;
    }
  XDestroyImage(image);
  drawing.colours = colours.size();
  return drawing;
}

std::pair<int, int> DialogSession::PixelOf(int x, int y) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, dialog_, &attributes);
  // In a window of 574 by 268 pixels, the point (130, 22) becomes (260, 44).
  return {int(x * attributes.width / 287.0), int(y * attributes.height / 134.0)};
}

void DialogSession::Close() {
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = dialog_;
  close.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = long(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, dialog_, False, NoEventMask, &close);
  // The event would otherwise stay in Xlib's buffer while the test waits for the program to exit.
  XFlush(display_);
}

}  // namespace dialogtest
