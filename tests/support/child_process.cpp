#include "tests/support/child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

extern char** environ;

namespace x11test {
namespace {

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// The user's own group, looked up before the fork (getpwuid is not safe after it).
gid_t GroupOf(uid_t user) {
  const passwd* entry = getpwuid(user);
  return entry ? entry->pw_gid : gid_t(user);
}

}  // namespace

pid_t StartChild(const std::vector<std::string>& command, const std::vector<std::string>& environment,
                 const std::string& outputFile, const std::string& errorFile, uid_t user) {
  std::vector<std::string> arguments = command, variables = environment;
  std::vector<char*> argv = Pointers(arguments), envp = Pointers(variables);
  char** childEnvironment = environment.empty() ? environ : envp.data();
  const char* outputPath = outputFile.empty() ? "/dev/null" : outputFile.c_str();
  const char* errorPath = errorFile.empty() ? "/dev/null" : errorFile.c_str();
  gid_t group = user != uid_t(-1) ? GroupOf(user) : gid_t(-1);
  pid_t parent = getpid();
  pid_t child = fork();
  if (child != 0) return child;
  // Only async-signal-safe calls from here on.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(127);  // the test is gone already
  // A process group of its own, linked to the test's: where the test's group
  // is orphaned (its shell gone, as a test run in the background outlives
  // it), the kernel hangs up and continues every process of that group that
  // a test has stopped.
  setpgid(0, 0);
  dup2(open(outputPath, O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
  dup2(open(errorPath, O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
  if (user != uid_t(-1)) {
    // Root's supplementary groups would stay with the child otherwise.
    if (geteuid() == 0 && setgroups(0, nullptr) != 0) _exit(126);
    if (setgid(group) != 0 || setuid(user) != 0) _exit(126);
  }
  execvpe(argv[0], argv.data(), childEnvironment);
  _exit(127);
}

}  // namespace x11test
