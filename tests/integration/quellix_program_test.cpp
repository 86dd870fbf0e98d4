// The quellix program as a user starts it: its exit code and what it says.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace {

struct Outcome {
  int exitCode = -1;
  std::string errors;
};

Outcome RunQuellix(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), QUELLIX_PROGRAM);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  pid_t child = 0;
  int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  Outcome outcome;
  char buffer[256];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    outcome.errors.append(buffer, std::size_t(n));
  close(pipeEnds[0]);
  int status = 0;
  if (spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
    outcome.exitCode = WEXITSTATUS(status);
  return outcome;
}

}  // namespace

TEST(QuellixProgram, WithoutADisplayTheModesThatShowAWindowSaySoAndFail) {
  unsetenv("DISPLAY");  // also where the tests run on a desktop
  unsetenv("WAYLAND_DISPLAY");
  const std::vector<std::vector<std::string>> commands = {{},          {"/s"}, {"-S"}, {"/p", "20480"},
                                                          {"/l20480"}, {"/c"}};
  for (const auto& command : commands) {
    SCOPED_TRACE(command.empty() ? "(no arguments)" : command[0]);
    Outcome outcome = RunQuellix(command);
    EXPECT_NE(outcome.exitCode, 0);
    EXPECT_EQ(outcome.errors, "quellix: no display available\n");
  }
}

TEST(QuellixProgram, TheOtherModesRunAndAnswerWithTheirExitCode) {
  unsetenv("DISPLAY");  // the change-password dialog would show on a desktop
  unsetenv("WAYLAND_DISPLAY");
  Outcome changePassword = RunQuellix({"/a"});
  EXPECT_EQ(changePassword.exitCode, 0);
  EXPECT_EQ(changePassword.errors, "quellix: no display available\n");
  Outcome unknown = RunQuellix({"/x"});
  EXPECT_EQ(unknown.exitCode, 255);
  EXPECT_EQ(unknown.errors, "");
}
