// make run, as a user runs it from the tree: it builds the program that
// suits the session and starts it, Wayland alone being a session too.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/wayland/saver_on_wayland.h"
#include "tests/support/child_process.h"
#include "tests/support/xvfb.h"

extern char** environ;

namespace waylandtest {
namespace {

// The test's environment without a display or an outer make's jobs, with
// the variables given.
std::vector<std::string> SessionEnvironment(const std::vector<std::string>& variables) {
  std::vector<std::string> environment = variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string variable = *entry;
    bool leftOut = false;
    for (const char* name : {"DISPLAY=", "WAYLAND_DISPLAY=", "MAKEFLAGS=", "MFLAGS=", "MAKELEVEL="})
      leftOut = leftOut || variable.rfind(name, 0) == 0;
    if (!leftOut) environment.push_back(variable);
  }
  return environment;
}

// make run on this test's own build; options go before the target.
pid_t StartMakeRun(const std::vector<std::string>& options, const std::vector<std::string>& variables,
                   const std::string& outputFile, const std::string& errorFile) {
  std::vector<std::string> command = {"make", "-s", "-C", QUELLIX_SOURCE_DIR};
  command.insert(command.end(), options.begin(), options.end());
  command.insert(command.end(), {"run", "RELEASE=" QUELLIX_BUILD_DIR, "JOBS=2"});
  return x11test::StartChild(command, SessionEnvironment(variables), outputFile, errorFile);
}

std::string Contents(const std::string& path) {
  std::ifstream file(path);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(MakeRun, BuildsTheSaverForEitherDisplayAndTheRendererWithoutOne) {
  struct Case {
    std::vector<std::string> environment;
    const char* target;
  } cases[] = {{{"WAYLAND_DISPLAY=wayland-9"}, "--target quellix\n"},
               {{"DISPLAY=:9"}, "--target quellix\n"},
               {{"WAYLAND_DISPLAY=wayland-9", "DISPLAY=:9"}, "--target quellix\n"},
               {{}, "--target quellix-render\n"}};
  TempHome scratch;
  std::string plan = scratch.root() / "plan";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment.empty() ? "no display" : c.environment[0]);
    pid_t make = StartMakeRun({"-n"}, c.environment, plan, "");
    ASSERT_EQ(WaitForExit(make, x11test::kPatience), 0);
    EXPECT_NE(Contents(plan).find(c.target), std::string::npos) << Contents(plan);
  }
}

using MakeRunOnWayland = SaverOnWayland;

TEST_F(MakeRunOnWayland, ShowsTheSaverInASessionOfWaylandAlone) {
  std::vector<std::string> session = sway_->ClientEnvironment();
  session.push_back("QUELLIX_HOME=" + home_.home().string());
  std::string errors = home_.root() / "errors";
  pid_t make = StartMakeRun({}, session, "", errors);
  ASSERT_GT(make, 0);
  EXPECT_TRUE(Covered()) << Contents(errors);
  ASSERT_TRUE(Keys({"-k", "space"}));
  EXPECT_EQ(WaitForExit(make, x11test::kPatience), 0) << Contents(errors);
}

}  // namespace
}  // namespace waylandtest
