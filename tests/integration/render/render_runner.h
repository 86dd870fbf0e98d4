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

#include "tests/support/temp_home.h"

extern char** environ;

struct RenderOutcome {
  int exitCode = -1;  // 128 + the signal that ended it, as a shell shows it
  int signal = 0;     // that signal, or 0
  std::string out;
  std::string err;
};

// The calling process's environment with these NAME=value words in place of its own.
inline std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes) {
  std::vector<std::string> words;
  for (char** entry = environ; *entry; ++entry) {
    std::string word = *entry;
    bool replaced = false;
    for (const std::string& change : changes)
      replaced = replaced || word.substr(0, word.find('=') + 1) == change.substr(0, change.find('=') + 1);
    if (!replaced) words.push_back(word);
  }
  words.insert(words.end(), changes.begin(), changes.end());
  return words;
}

inline std::vector<char*> Pointers(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return pointers;
}

// A command whose standard output and error go to files in scratch.
inline pid_t StartCommand(std::vector<std::string> words, const std::filesystem::path& scratch,
                          const std::vector<std::string>& environmentChanges = {}) {
  std::vector<char*> argv = Pointers(words);
  std::vector<std::string> environment = EnvironmentWith(environmentChanges);
  std::vector<char*> envp = Pointers(environment);
  std::filesystem::path out = scratch / "renderer.out", err = scratch / "renderer.err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + words[0]);
  return pid;
}

inline pid_t StartRenderer(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                           const std::vector<std::string>& environmentChanges = {}) {
  std::vector<std::string> words{QUELLIX_RENDER};
  words.insert(words.end(), args.begin(), args.end());
  return StartCommand(words, scratch, environmentChanges);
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

inline RenderOutcome RunRenderer(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                                 const std::vector<std::string>& environmentChanges = {}) {
  return FinishCommand(StartRenderer(args, scratch, environmentChanges), scratch);
}
