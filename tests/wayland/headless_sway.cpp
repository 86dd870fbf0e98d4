/*
 * Runs a sway of its own in a temporary folder, without a screen or input devices, and starts
 * clients on it. The constructor writes the config, starts the child and waits for its two
 * sockets; their names go into ClientEnvironment, which RunClient, Message and PlugKeyboard use to
 * reach this sway and no other. A failed start leaves socket_ empty and the reason in why_. A
 * positive pid_ means a child still to be waited for, so it becomes -1 once that has been done.
 */
#include "tests/wayland/headless_sway.h"

#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/xvfb.h"

extern char** environ;

namespace waylandtest {
namespace {

using Clock = std::chrono::steady_clock;

// The identity sway runs under: nobody for root, else our own.
struct Identity {
  uid_t uid;
  gid_t gid;
};

Identity SwayIdentity() {
  if (geteuid() != 0) return {geteuid(), getegid()};
  const passwd* nobody = getpwnam("nobody");
  // Without an account named nobody, the ids 65534 are used.
  return nobody ? Identity{nobody->pw_uid, nobody->pw_gid} : Identity{65534, 65534};
}

}  // namespace

// Polls every 5 ms and returns the exit code, or -1 if the child had to be killed when patience
// ran out. A child ended by a signal gives -1000 minus its number, so SIGTERM (15) gives -1015 and
// cannot be mistaken for an exit code.
int WaitForExit(pid_t pid, std::chrono::seconds patience) {
  auto deadline = Clock::now() + patience;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1000 - WTERMSIG(status);
}

HeadlessSway::HeadlessSway(int outputs) {
  folder_ = MakeTempFolder("sway");
  if (folder_.empty()) {
    why_ = "no temporary folder";
    return;
  }
  Identity identity = SwayIdentity();
  runtime_ = folder_ + "/runtime";
  std::filesystem::create_directory(runtime_);
  std::string config = folder_ + "/config";
  // The desktop's grey, drawn by swaybg: sway 1.10 shows black without it.
  std::ofstream(config) << "xwayland disable\noutput * mode 320x240\noutput * bg #3f3f3f solid_color\n";
  // Under root, sway runs as another user and needs to own its folder to create sockets there. For
  // any other user the ids are already the right ones, so the result may be ignored.
  for (const std::string& path : {folder_, runtime_, config}) {
    [[maybe_unused]] int ignored = chown(path.c_str(), identity.uid, identity.gid);
  }
  // XDG_RUNTIME_DIR is meant to be open to its owner alone.
  std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all);
  std::vector<std::string> arguments = {"sway", "-c", config},
                           variables = {"PATH=/usr/bin:/bin",
                                        "HOME=" + folder_,
                                        "XDG_RUNTIME_DIR=" + runtime_,
                                        "WLR_BACKENDS=headless",
                                        "WLR_RENDERER=pixman",
                                        "WLR_LIBINPUT_NO_DEVICES=1",
                                        "WLR_HEADLESS_OUTPUTS=" + std::to_string(outputs)};
  std::string log = folder_ + "/sway.log";
  pid_ = x11test::StartChild(arguments, variables, "", log, identity.uid);
  // Ready once both its sockets are there.
  bool ready = x11test::WaitUntil([&] {
    socket_ = FindFile("wayland-");
    ipcSocket_ = FindFile("sway-ipc.");
    int status = 0;
    // A sway that has already ended stops the wait at once instead of using up the patience. True
    // here does not mean ready, which is why pid_ is checked again below.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return true;
    }
    return !socket_.empty() && !ipcSocket_.empty();
  });
  if (!ready || pid_ < 0) {
    std::ifstream file(log);
    why_ = std::string("sway did not start: ") + std::string(std::istreambuf_iterator<char>(file), {});
    // A socket may have been found before sway ended, so its name is dropped.
    socket_.clear();
  }
}

// Children end before the folder goes, since sway keeps its sockets and log there. Sway gets five
// seconds to leave on SIGTERM before WaitForExit kills it.
HeadlessSway::~HeadlessSway() {
  if (keyboard_ > 0) {
    kill(keyboard_, SIGKILL);
    waitpid(keyboard_, nullptr, 0);
  }
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    WaitForExit(pid_, std::chrono::seconds(5));
  }
  if (!folder_.empty()) std::filesystem::remove_all(folder_);
}

std::string HeadlessSway::FindFile(const std::string& prefix) const {
  // With an error code, a folder that cannot be read gives an empty listing instead of an
  // exception, and so an empty name.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(runtime_, error)) {
    std::string name = entry.path().filename().string();
    // The compositor puts a lock file beside its socket, such as wayland-1.lock beside wayland-1,
    // and only the socket counts.
    if (name.rfind(prefix, 0) == 0 && name.find(".lock") == std::string::npos) return name;
  }
  return {};
}

std::vector<std::string> HeadlessSway::ClientEnvironment() const {
  return {"WAYLAND_DISPLAY=" + socket_, "XDG_RUNTIME_DIR=" + runtime_,
          "SWAYSOCK=" + runtime_ + "/" + ipcSocket_};
}

bool HeadlessSway::Message(const std::vector<std::string>& arguments) const {
  std::vector<std::string> command = {"swaymsg"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return RunClient(*this, command) == 0;
}

bool HeadlessSway::Quit() {
  if (pid_ <= 0) return false;
  // The reply does not matter; success is sway's own exit code 0.
  Message({"exit"});
  bool ended = WaitForExit(pid_, x11test::kPatience) == 0;
  pid_ = -1;
  return ended;
}

// wtype's keyboard stays while it sleeps; the seat then lists it.
bool HeadlessSway::PlugKeyboard() {
  std::vector<std::string> variables = ClientEnvironment();
  for (char** entry = environ; *entry != nullptr; ++entry) variables.push_back(*entry);
  // The sleep is in milliseconds, one hour, and the destructor kills the process long before it
  // runs out.
  keyboard_ = x11test::StartChild({"wtype", "-s", "3600000"}, variables, "", "");
  std::string inputs = folder_ + "/inputs.json";
  // The keyboard appears some time after the process starts, so the seat's list is asked for again
  // until it names one.
  return keyboard_ > 0 && x11test::WaitUntil([&] {
           if (RunClient(*this, {"swaymsg", "-r", "-t", "get_inputs"}, inputs) != 0) return false;
           std::ifstream file(inputs);
           std::string text(std::istreambuf_iterator<char>(file), {});
           return text.find("\"keyboard\"") != std::string::npos;
         });
}

int RunClient(const HeadlessSway& sway, const std::vector<std::string>& command,
              const std::string& outputFile) {
  std::vector<std::string> variables = sway.ClientEnvironment();
  for (char** entry = environ; *entry != nullptr; ++entry) variables.push_back(*entry);
  pid_t child = x11test::StartChild(command, variables, outputFile, "");
  // A client that could not be started gives -1, as one that ran out of time does.
  return child > 0 ? WaitForExit(child, x11test::kPatience) : -1;
}

}  // namespace waylandtest
