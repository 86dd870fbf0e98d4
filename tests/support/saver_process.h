// The quellix program (or another of the build's) run by a test on its own X
// display, with a settings folder of its own in a temporary directory that
// goes away afterwards.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace x11test {

class SaverProcess {
 public:
  // environment: extra NAME=VALUE entries, which win over its own (a
  // QUELLIX_HOME there names the settings folder). profile: the text of
  // control.ini in its own settings folder. user: as StartChild's.
  // program: the path of the program to run; empty for quellix.
  SaverProcess(const std::string& display, const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment = {}, const std::string& profile = "",
               uid_t user = uid_t(-1), const std::string& program = "");
  ~SaverProcess();  // kills it if it still runs
  SaverProcess(const SaverProcess&) = delete;
  SaverProcess& operator=(const SaverProcess&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  bool Running();
  // Its exit code, once it has ended within kPatience; -1000 - signal when a signal ended it.
  std::optional<int> WaitForExit();
  std::string output() const;  // what it wrote to standard output so far
  std::string errors() const;  // and to standard error

 private:
  pid_t pid_ = -1;
  std::optional<int> exitCode_;
  std::string home_;
  std::string outputFile_;
  std::string errorFile_;
};

}  // namespace x11test
