// A render stopped half-way by a signal leaves no file behind and ends by
// that signal, as its caller expects of an interrupted program.
#include <signal.h>

#include <chrono>
#include <thread>

#include "tests/integration/render/render_fixture.h"

namespace {

namespace fs = std::filesystem;

// The names in the folder, but the runner's own.
std::vector<std::string> Left(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename();
    if (name != "renderer.out" && name != "renderer.err") names.push_back(name);
  }
  return names;
}

// Waits, within a generous bound, until the GIF being written holds frames.
bool GifUnderWay(const fs::path& folder) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      std::string name = entry.path().filename();
      if (name.rfind(".run.gif.", 0) == 0 && entry.file_size() > (1u << 20)) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST_F(RenderTest, AnInterruptedGifLeavesNoFileAndEndsByTheSignal) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    pid_t renderer = StartRenderer({"--seconds", "3600", "--gif", Scratch("run.gif")}, home_.root());
    ASSERT_TRUE(GifUnderWay(home_.root())) << "no GIF on its way";
    ASSERT_EQ(kill(renderer, signal), 0);
    RenderOutcome outcome = FinishCommand(renderer, home_.root());
    EXPECT_EQ(outcome.signal, signal) << outcome.err;
    EXPECT_EQ(Left(home_.root()), std::vector<std::string>{});
  }
}

// The file-size limit stops the write itself, with SIGXFSZ.
TEST_F(RenderTest, ARunPastTheFileSizeLimitLeavesNoFileAndEndsBySigxfsz) {
  std::vector<std::string> limited = {"/bin/sh",
                                      "-c",
                                      "ulimit -c 0 && ulimit -f 2048 && exec \"$0\" \"$@\"",
                                      QUELLIX_RENDER,
                                      "--seconds",
                                      "3600",
                                      "--gif",
                                      Scratch("run.gif")};
  RenderOutcome outcome = FinishCommand(StartCommand(limited, home_.root()), home_.root());
  EXPECT_EQ(outcome.signal, SIGXFSZ) << outcome.err;
  EXPECT_EQ(Left(home_.root()), std::vector<std::string>{});
}

}  // namespace
