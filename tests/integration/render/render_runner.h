// Runs the quellix-render program as a user would, with the Windows directory
// of the calling test (QUELLIX_HOME, inherited), and reads what it wrote.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/unit/temp_home.h"

extern char** environ;

struct RenderOutcome {
  int exitCode = -1;  // 128 + the signal that ended it, as a shell shows it
  int signal = 0;     // that signal, or 0
  std::string out;
  std::string err;
};

// A command whose standard output and error go to files in scratch.
inline pid_t StartCommand(std::vector<std::string> words, const std::filesystem::path& scratch) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::filesystem::path out = scratch / "renderer.out", err = scratch / "renderer.err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + words[0]);
  return pid;
}

inline pid_t StartRenderer(const std::vector<std::string>& args, const std::filesystem::path& scratch) {
  std::vector<std::string> words{QUELLIX_RENDER};
  words.insert(words.end(), args.begin(), args.end());
  return StartCommand(words, scratch);
}

// Waits for it to end; what it said, and its files of output gone.
inline RenderOutcome FinishCommand(pid_t pid, const std::filesystem::path& scratch) {
  int status = 0;
  waitpid(pid, &status, 0);
  std::filesystem::path out = scratch / "renderer.out", err = scratch / "renderer.err";
  RenderOutcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
                        WIFSIGNALED(status) ? WTERMSIG(status) : 0, TempHome::Read(out), TempHome::Read(err)};
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return outcome;
}

inline RenderOutcome RunRenderer(const std::vector<std::string>& args, const std::filesystem::path& scratch) {
  return FinishCommand(StartRenderer(args, scratch), scratch);
}
