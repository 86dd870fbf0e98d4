// GoogleTest comes before Xlib, whose macros (None, Bool) clash with its names.
// clang-format off
#include <gtest/gtest.h>
#include "platform/emu/x11/presenter_choice.h"
#include <signal.h>
#include <memory>
#include "platform/emu/x11/x_errors.h"
#include "tests/support/saver_process.h"
#include "tests/support/xvfb.h"
// clang-format on

namespace emu::x11 {
namespace {

// Checks how the way of putting pixels on the screen is chosen. The parser of the environment
// variable and the test of renderer names are called directly; the rest runs the whole quellix
// program and judges it by its stderr, its output and its exit code. For such a run the fixture
// first starts an Xvfb and then the program, which needs that server's name, so StartScreen has to
// come before Start.
TEST(PresenterChoice, TheVariableNamesGlOrCpuOrNothing) {
  struct Case {
    const char* value;
    // An empty optional marks a value that must be refused. Unset and empty both mean no
    // preference, and the match is case-sensitive: "gl" is accepted, "GL" is not.
    std::optional<PresenterRequest> request;
  } cases[] = {{nullptr, PresenterRequest::kAny}, {"", PresenterRequest::kAny}, {"gl", PresenterRequest::kGl},
               {"cpu", PresenterRequest::kCpu},   {"GL", std::nullopt},         {"opengl", std::nullopt}};
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(ParsePresenterRequest(c.value, &error), c.request) << (c.value ? c.value : "unset");
    // The refused cases all carry a non-null value, so the string built from it below never starts
    // from a null pointer.
    if (!c.request) {
      EXPECT_EQ(error, "QUELLIX_PRESENTER is gl or cpu, not '" + std::string(c.value) + "'");
    }
  }
}

// The telling words may stand anywhere in the name, as in "zink (lavapipe)". "LLVM" alone must not
// decide, since the AMD card's name has it too. An empty name counts as a graphics card.
TEST(PresenterChoice, SoftwareRasterisersAreToldFromGraphicsCards) {
  struct Case {
    const char* renderer;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"zink (lavapipe)", true},
      {"SwiftShader Device (Subzero) (0x0000C0DE)", true},
      {"D3D12 (Microsoft Basic Render Driver)", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navy_flounder, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)",
       false},  // LLVM compiles its shaders
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSoftwareRenderer(c.renderer), c.software) << c.renderer;
}

// quellix itself: what it says it chose, and how it fails when GL is forced
// where there is none.
class PresenterChoiceRun : public ::testing::Test {
 protected:
  // ASSERT needs a void function and leaves only this helper, not the test that called it. On a
  // second call the new server is up before the assignment destroys the old one.
  void StartScreen(int depth, const std::vector<std::string>& serverArguments = {}) {
    server = std::make_unique<x11test::Xvfb>(320, 240, depth, serverArguments);
    ASSERT_FALSE(server->name().empty());
  }
  // EXPECT rather than ASSERT, because a function that returns a value cannot use ASSERT. The
  // caller gets the process object even when the start failed.
  std::unique_ptr<x11test::SaverProcess> Start(const std::vector<std::string>& environment) {
    auto saver = std::make_unique<x11test::SaverProcess>(
        server->name(), std::vector<std::string>{"--verbose", "/s"}, environment);
    EXPECT_TRUE(saver->started());
    return saver;
  }

  // Outlives the savers, which are locals of the test bodies, so no program loses its display
  // before its own object is gone.
  std::unique_ptr<x11test::Xvfb> server;
};

// No EGL vendor library: the dispatch library finds no implementation at all.
const std::string kNoEgl = "__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent/egl.json";

TEST_F(PresenterChoiceRun, SaysWhichPresenterItChoseAndWhy) {
  struct Case {
    int depth;
    std::vector<std::string> serverArguments;
    // Needs at least one entry: the first becomes part of the failure label.
    std::vector<std::string> environment;
    std::vector<const char*> said;  // on stderr by the end of the run
  } cases[] = {
      {24, {}, {"QUELLIX_PRESENTER="}, {"presenter: cpu, since the renderer llvmpipe"}},
      {24, {}, {"QUELLIX_PRESENTER=gl"}, {"presenter: gl, renderer llvmpipe", "palettes of 1024 bytes"}},
      {24,
       {"-extension", "GLX"},
       {"QUELLIX_PRESENTER=gl"},
       {"presenter: gl, renderer llvmpipe"}},  // EGL needs no GLX
      {24, {}, {"QUELLIX_PRESENTER=cpu", kNoEgl}, {"presenter: cpu, as QUELLIX_PRESENTER asks"}},
      {24, {}, {"QUELLIX_PRESENTER=", kNoEgl}, {"presenter: cpu, since EGL"}},
      {8,
       {},
       {"QUELLIX_PRESENTER=gl"},
       {"QUELLIX_PRESENTER=gl does not apply", "presenter: cpu, through the colormap"}},
  };
  for (const Case& c : cases) {
    StartScreen(c.depth, c.serverArguments);
    auto saver = Start(c.environment);
    std::string label = c.environment[0] + " at " + std::to_string(c.depth) + " bits";
    // The choice is made with the saver's window.
    x11test::WaitUntil(
        [&] { return saver->errors().find("presenter: ") != std::string::npos || !saver->Running(); });
    // The wait above also ends when the program exits or time runs out. This check stops at an
    // early exit, with its stderr, before a signal goes to a process that has ended.
    ASSERT_TRUE(saver->Running()) << label << ": " << saver->errors();
    kill(saver->pid(), SIGTERM);
    // SaverProcess reports a death by signal as -1000 minus the signal's number, so SIGTERM, 15,
    // gives -1015.
    EXPECT_EQ(saver->WaitForExit(), -1000 - SIGTERM) << label << ": " << saver->errors();  // stopped cleanly
    // Searched only after the exit, when stderr is complete. Each text must occur somewhere; their
    // order is not checked.
    for (const char* line : c.said)
      EXPECT_NE(saver->errors().find(line), std::string::npos) << label << ": " << saver->errors();
  }
}

// The same missing EGL only leads to the cpu presenter when the variable is empty, as a case above
// shows; a forced gl must fail instead of falling back.
TEST_F(PresenterChoiceRun, ForcedGlWithoutUsableEglEndsWithTheReason) {
  StartScreen(24);
  auto saver = Start({"QUELLIX_PRESENTER=gl", kNoEgl});
  EXPECT_EQ(saver->WaitForExit(), kDisplayFailureExit) << saver->errors();
  EXPECT_NE(
      saver->errors().find("quellix: QUELLIX_PRESENTER=gl, but OpenGL ES 2 cannot show the saver here: EGL"),
      std::string::npos)
      << saver->errors();
}

TEST_F(PresenterChoiceRun, AnUnknownPresenterIsRefusedAndHelpNamesTheVariable) {
  StartScreen(24);
  auto saver = Start({"QUELLIX_PRESENTER=vulkan"});
  EXPECT_EQ(saver->WaitForExit(), 255);
  EXPECT_NE(saver->errors().find("QUELLIX_PRESENTER is gl or cpu, not 'vulkan'"), std::string::npos)
      << saver->errors();
  // A second run on the same server, without the bad value. The help is expected on standard
  // output, not on stderr.
  x11test::SaverProcess help(server->name(), {"--help"});
  EXPECT_EQ(help.WaitForExit(), 0);
  EXPECT_NE(help.output().find("QUELLIX_PRESENTER=gl"), std::string::npos) << help.output();
  EXPECT_NE(help.output().find("--verbose"), std::string::npos) << help.output();
}

}  // namespace
}  // namespace emu::x11
