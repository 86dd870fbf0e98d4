/*
 * Starts a program in a temporary home with its output sent to files there, and follows it by its
 * process id. Running does the reaping and stores the exit code, on which WaitForExit and the
 * destructor rely. The output files go with the home, so they must be read while the object lives.
 */
#include "tests/support/saver_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/xvfb.h"

extern char** environ;

namespace x11test {

SaverProcess::SaverProcess(const std::string& display, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment, const std::string& profile,
                           uid_t user, const std::string& program) {
  home_ = MakeTempFolder("x11");
  if (home_.empty()) return;
  if (!profile.empty()) std::ofstream(home_ + "/control.ini") << profile;
  outputFile_ = home_ + "/stdout";
  errorFile_ = home_ + "/stderr";
  // The first of two entries with one name is the one a program reads.
  std::vector<std::string> variables = environment;
  // Placed after the caller's entries, so that the caller's win, and before the inherited ones.
  variables.insert(variables.end(), {"DISPLAY=" + display, "QUELLIX_HOME=" + home_});
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string variable = *entry;
    // An inherited XSCREENSAVER_WINDOW is dropped, so the program sees one only if the caller
    // passes it.
    if (variable.rfind("DISPLAY=", 0) != 0 && variable.rfind("QUELLIX_HOME=", 0) != 0 &&
        variable.rfind("XSCREENSAVER_WINDOW=", 0) != 0) {
      variables.push_back(variable);
    }
  }
  std::vector<std::string> command = {program.empty() ? QUELLIX_PROGRAM : program};
  command.insert(command.end(), arguments.begin(), arguments.end());
  pid_ = StartChild(command, variables, outputFile_, errorFile_, user);
}

SaverProcess::~SaverProcess() {
  if (Running()) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (!home_.empty()) std::filesystem::remove_all(home_);
}

bool SaverProcess::Running() {
  // Once the child is reaped its id may belong to another process, so a stored exit code ends all
  // further use of it.
  if (pid_ <= 0 || exitCode_) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
  // Signal 9, for example, gives -1009, which no exit status of 0 to 255 can equal.
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1000 - WTERMSIG(status);
  return false;
}

std::optional<int> SaverProcess::WaitForExit() {
  // On a timeout exitCode_ is still unset, and the caller gets an empty optional.
  WaitUntil([this] { return !Running(); });
  return exitCode_;
}

namespace {

std::string Contents(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

std::string SaverProcess::output() const { return Contents(outputFile_); }
std::string SaverProcess::errors() const { return Contents(errorFile_); }

}  // namespace x11test
