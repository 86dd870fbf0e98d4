// The quellix program as a user starts it without a display: its exit code
// and what it says. (With a display: tests/x11/.)
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/temp_home.h"

// Handed to the child as it is, so what a test sets or unsets with setenv and unsetenv reaches the
// program.
extern char** environ;

namespace {

struct Outcome {
  // A real exit status lies in 0 to 255, so -1 can only mean that the program was not started or
  // not waited for. Signal 11 would show as -1011.
  int exitCode = -1;  // -1000 - the signal that ended it
  std::string errors;
};

// Starts the program, collects its standard error to the end, and only then waits for its exit
// status.
Outcome RunQuellix(std::vector<std::string> arguments) {
  // Inserted before the pointers are taken, as growing the vector could move the strings they
  // point into.
  arguments.insert(arguments.begin(), QUELLIX_PROGRAM);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard error becomes the pipe's write end, and its standard output is thrown
  // away, so the text of --help never shows up in errors.
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The read loop ends only when every write end is closed; with this copy left open it would wait
  // forever. After a failed spawn it ends at once.
  close(pipeEnds[1]);
  Outcome outcome;
  char buffer[256];
  // Emptied before waitpid, because a child that fills the pipe blocks until someone reads, and
  // would never exit.
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    outcome.errors.append(buffer, std::size_t(n));
  close(pipeEnds[0]);
  int status = 0;
  if (spawned == 0 && waitpid(child, &status, 0) == child)
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1000 - WTERMSIG(status);
  return outcome;
}

class QuellixProgram : public testing::Test {
 protected:
  void SetUp() override {
    unsetenv("DISPLAY");  // also where the tests run on a desktop
    unsetenv("WAYLAND_DISPLAY");
  }
  TempHome home_;
};

struct CommandLine {
  std::vector<std::string> arguments;
  int exitCode;
  std::string says;  // empty: nothing; else a part of the only line on standard error
};

std::string Shown(const std::vector<std::string>& arguments) {
  std::string shown = "quellix";
  for (const std::string& argument : arguments) shown += " " + argument;
  return shown;
}

// Runs one command line and holds its exit code and its standard error against the table's row.
void Check(const CommandLine& c) {
  SCOPED_TRACE(Shown(c.arguments));
  Outcome outcome = RunQuellix(c.arguments);
  EXPECT_EQ(outcome.exitCode, c.exitCode);
  if (c.says.empty()) {
    EXPECT_EQ(outcome.errors, "");
    return;
  }
  // A result of 0 from rfind with position 0 means that the text starts with the program's name.
  EXPECT_EQ(outcome.errors.rfind("quellix: ", 0), 0u) << outcome.errors;
  EXPECT_NE(outcome.errors.find(c.says), std::string::npos) << outcome.errors;
  // The first line break must be the last character. For empty output both sides are npos and
  // agree, so it is the two checks above that catch silence.
  EXPECT_EQ(outcome.errors.find('\n'), outcome.errors.size() - 1) << "one line: " << outcome.errors;
}

constexpr const char* kSeeHelp = "; see quellix --help";

TEST_F(QuellixProgram, ARefusedCommandLineSaysWhatWasWrongInOneLine) {
  // An exit status keeps eight bits, so a result of -1 arrives here as 255. The messages repeat
  // the option or letter as it was typed: "-L0" is answered with /L.
  const CommandLine cases[] = {
      {{"/x"}, 255, "unknown mode or option '/x'"},
      {{"/?"}, 255, "unknown mode or option '/?'"},
      {{"--quiet"}, 255, "unknown mode or option '--quiet'"},
      {{"--use-pasword", "on"}, 255, "unknown mode or option '--use-pasword'"},
      {{"-root2"}, 255, "unknown mode or option '-root2'"},
      {{"/p"}, 255, "/p needs the decimal id of a window"},
      {{"/p", "abc"}, 255, "/p needs the decimal id of a window, not 'abc'"},
      {{"-L0"}, 255, "/L needs the decimal id of a window, not '0'"},
      {{"-window-id"}, 255, "-window-id needs a window id"},
      {{"--window-id", "junk"}, 255, "not a window id: 'junk'"},
      {{"-root", "-window-id", "5", "--window-id", "6"}, 255, "--window-id is given twice"},
      {{"-root", "/s"}, 255, "unexpected argument '/s'"},
      {{"--use-password"}, 255, "--use-password needs on or off"},
      {{"--use-password", "maybe"}, 255, "--use-password takes on or off, not 'maybe'"},
      {{"--use-password", "on", "off"}, 255, "unexpected argument 'off'"},
  };
  for (const CommandLine& c : cases) {
    Check(c);
    // A second run, since Check keeps its outcome to itself and looks for one part of the line
    // only.
    EXPECT_NE(RunQuellix(c.arguments).errors.find(kSeeHelp), std::string::npos) << Shown(c.arguments);
  }
}

TEST_F(QuellixProgram, EveryOtherCommandLineEndsWithTheTablesCode) {
  // The new home holds no password, so switching its use on is refused with 4, while switching it
  // off needs none.
  const CommandLine cases[] = {
      {{"--help"}, 0, ""},
      {{"--version"}, 0, ""},
      {{"--use-password", "on"}, 4, "no password is set"},
      {{"--use-password", "off"}, 0, ""},
      {{"/a"}, 255, "no display available"},
      {{}, 255, "no display available"},
      {{"/c"}, 255, "no display available"},
      {{"/s"}, 255, "no display available"},
      {{"-S"}, 255, "no display available"},
      {{"/p", "20480"}, 255, "no display available"},
      {{"/l20480"}, 255, "no display available"},
      {{"-root"}, 255, "no display available"},
      {{"--verbose", "/s"}, 255, "no display available"},
  };
  for (const CommandLine& c : cases) Check(c);
}

// Without a display: a wrong setting of the display is said as such, a
// host's window as an X window that needs $DISPLAY, a Wayland display by its
// name.
TEST_F(QuellixProgram, TheDisplaysSettingsAndChoiceSayWhatIsWrong) {
  setenv("XDG_RUNTIME_DIR", home_.root().c_str(), 1);  // where no compositor listens
  const struct {
    const char* variable;
    const char* value;
    CommandLine line;
  } cases[] = {
      {"QUELLIX_PRESENTER",
       "bogus",
       {{"/s"}, 255, "QUELLIX_PRESENTER is gl or cpu, not 'bogus'" + std::string(kSeeHelp)}},
      {"WAYLAND_DISPLAY",
       "quellix-nobody",
       {{"-root"},
        255,
        "no display available: -root and -window-id give X windows, and $DISPLAY is not set"}},
      {"WAYLAND_DISPLAY", "quellix-nobody", {{"/s"}, 255, "compositor at 'quellix-nobody': No such file"}},
  };
  for (const auto& c : cases) {
    // The rows that need the Wayland back end are told by their expected text; the -root row is
    // refused before any compositor is tried, so it runs in every build.
    bool ofWayland = std::string(c.line.says).find("compositor") != std::string::npos;
    if (ofWayland && !QUELLIX_HAS_WAYLAND) continue;  // this build has no Wayland back end
    setenv(c.variable, c.value, 1);
    Check(c.line);
    // Taken back after each row, so that the next one starts without a display again.
    unsetenv(c.variable);
  }
  unsetenv("XDG_RUNTIME_DIR");
}

TEST_F(QuellixProgram, APasswordSwitchThatCannotBeWrittenSaysWhyAndEndsWithFour) {
  // A plain file stands where the path needs a folder, so nothing below it can be created,
  // whatever rights the user has.
  TempHome::Write(home_.root() / "a-file", "not a folder\n");
  setenv("QUELLIX_HOME", (home_.root() / "a-file" / "home").c_str(), 1);  // home_ puts it back
  Check({{"--use-password", "off"}, 4, "cannot write " + (home_.root() / "a-file" / "home").string()});
  // The reason is the system's own text for that error, looked for in a run of its own because a
  // row holds only one part.
  EXPECT_NE(RunQuellix({"--use-password", "off"}).errors.find("Not a directory"), std::string::npos);
}

}  // namespace
