// quellix itself under a headless sway of the test's own, driven as a user
// would: keys through wtype, the pointer through a virtual pointer of the
// test's, what the outputs show through grim.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/components/prompt_view.h"
#include "platform/emu/user/display_failure.h"
#include "tests/support/saver_process.h"
#include "tests/support/xvfb.h"
#include "tests/wayland/input_inhibitor.h"
#include "tests/wayland/saver_on_wayland.h"
#include "tests/wayland/screenshot.h"
#include "tests/wayland/virtual_pointer.h"

namespace waylandtest {
namespace {

using x11test::SaverProcess;
using x11test::WaitUntil;

constexpr int kStartX = 100, kStartY = 100;  // where the pointer rests when the saver starts

TEST_F(SaverOnWayland, CoversTheOutputWithColoursThatMoveAndAKeyEndsIt) {
  auto saver = StartCovering();
  Screenshot first(*sway_);
  EXPECT_EQ(first.width(), kWidth);
  EXPECT_TRUE(WaitUntil([&] { return Recoloured(first, Screenshot(*sway_)) > 100; }))
      << "the palette animation shows on the same pixels";
  ASSERT_TRUE(Keys({"-k", "space"}));
  EXPECT_EQ(saver->WaitForExit(), 0) << saver->errors();
}

TEST_F(SaverOnWayland, APointerMovementOfFivePixelsEndsItOneOfFourDoesNot) {
  VirtualPointer pointer(*sway_, kWidth, kHeight);
  ASSERT_TRUE(pointer.ready());
  pointer.MoveTo(kStartX, kStartY);
  auto saver = StartCovering();
  // sway 1.10 tells a surface shown under the pointer of it at the next motion only.
  pointer.MoveTo(kStartX, kStartY);
  pointer.MoveTo(kStartX + 3, kStartY + 1);
  EXPECT_TRUE(KeepsAnimating());
  EXPECT_TRUE(saver->Running()) << "4 pixels away";
  pointer.MoveTo(kStartX + 3, kStartY + 2);
  EXPECT_EQ(saver->WaitForExit(), 0) << saver->errors();
}

TEST_F(SaverOnWayland, ASecondFullScreenStartEndsAtOnceAndLeavesTheFirst) {
  auto first = StartCovering();
  auto second = Start({"/s"});
  EXPECT_EQ(second->WaitForExit(), 0) << second->errors();
  EXPECT_TRUE(first->Running());
  EXPECT_TRUE(KeepsAnimating());
}

// (This sway cannot take a headless output away again.)
TEST_F(SaverOnWayland, EveryOutputIsCoveredAlsoOneAddedWhileItRuns) {
  ASSERT_TRUE(sway_->Message({"create_output"}));
  auto saver = StartCovering();
  EXPECT_TRUE(Covered("HEADLESS-1"));
  EXPECT_TRUE(Covered("HEADLESS-2"));
  ASSERT_TRUE(sway_->Message({"create_output"}));
  EXPECT_TRUE(Covered("HEADLESS-3")) << saver->errors();
  EXPECT_TRUE(KeepsAnimating("HEADLESS-3"));
  ASSERT_TRUE(Keys({"-k", "space"}));
  EXPECT_EQ(saver->WaitForExit(), 0) << saver->errors();
}

// A scaled output (HiDPI) is covered whole, in its own pixels too.
TEST_F(SaverOnWayland, AnOutputOfScaleTwoIsCoveredWhole) {
  ASSERT_TRUE(sway_->Message({"output", "HEADLESS-1", "scale", "2", "scale_filter", "nearest"}));
  auto saver = StartCovering();
  EXPECT_EQ(Screenshot(*sway_).width(), kWidth) << "the picture is taken in the output's own pixels";
  EXPECT_TRUE(KeepsAnimating());
  ASSERT_TRUE(Keys({"-k", "space"}));
  EXPECT_EQ(saver->WaitForExit(), 0) << saver->errors();
}

// What the saver does on compositors that lack the layer shell, or whose
// input inhibitor another program holds: it covers the outputs all the same
// and says what that means.
TEST_F(SaverOnWayland, WithoutTheLayerShellAFullScreenWindowCoversTheOutput) {
  auto saver = Start({"/s"}, {"QUELLIX_WAYLAND_IGNORE=zwlr_layer_shell_v1,zwlr_input_inhibit_manager_v1"});
  EXPECT_TRUE(Covered()) << saver->errors();
  EXPECT_TRUE(KeepsAnimating());
  EXPECT_NE(saver->errors().find("input may reach other windows"), std::string::npos) << saver->errors();
  ASSERT_TRUE(Keys({"-k", "space"}));
  EXPECT_EQ(saver->WaitForExit(), 0) << saver->errors();
}

TEST_F(SaverOnWayland, AnInputInhibitorHeldByAnotherProgramLeavesTheSaverWithoutIt) {
  if (!OffersInputInhibitor()) GTEST_SKIP() << "this sway has no input inhibitor (sway 1.7 has)";
  InputInhibitor locker(*sway_);
  ASSERT_TRUE(locker.held());
  auto saver = StartCovering();
  EXPECT_TRUE(KeepsAnimating());
  EXPECT_TRUE(saver->Running());
  EXPECT_NE(saver->errors().find("another program holds the compositor's input inhibitor"), std::string::npos)
      << saver->errors();
}

// The input inhibitor it asked for last (the first is a probe's) was
// destroyed again.
bool InhibitorReleased(const std::string& log) {
  const std::string made = "get_inhibitor(new id ";
  std::size_t at = log.rfind(made);
  if (at == std::string::npos) return false;
  std::size_t start = at + made.size();
  std::string inhibitor = log.substr(start, log.find(')', start) - start);  // zwlr_input_inhibitor_v1@N
  return log.find("-> " + inhibitor + ".destroy(", start) != std::string::npos;
}

// A clean stop: its surfaces and the input inhibitor are given back before
// the program ends by the signal, so that its parent sees what ended it;
// also when the signal comes right after the start.
TEST_F(SaverOnWayland, TerminatingSignalsStopTheRunCleanlyAndEndTheProgramByTheSignal) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    auto saver = Start({"/s"}, {"WAYLAND_DEBUG=client"});
    ASSERT_TRUE(Covered()) << saver->errors();
    ASSERT_EQ(kill(saver->pid(), signal), 0);
    EXPECT_EQ(saver->WaitForExit(), -1000 - signal);
    const std::string log = saver->errors();
    EXPECT_TRUE(Requested(log, "zwlr_layer_surface_v1", "destroy")) << log;
    EXPECT_TRUE(Requested(log, "wl_surface", "destroy"));
    EXPECT_TRUE(log.find("get_inhibitor(") == std::string::npos || InhibitorReleased(log));
    EXPECT_EQ(log.find("quellix:"), std::string::npos) << log;
    EXPECT_TRUE(Uncovered());

    auto early = Start({"/s"});
    ASSERT_EQ(kill(early->pid(), signal), 0);
    EXPECT_EQ(early->WaitForExit(), -1000 - signal) << early->errors();
  }
}

// With the vertices standing still, a scene is one polygon for good: another
// shape shows that SIGUSR1 started a new one.
TEST_F(SaverOnWayland, SigusrOneStartsANewScene) {
  TempHome::Write(home_.home() / "control.ini", "[Screen Saver.Quellix]\nVertices=10\nSpeed=0\nType=0\n");
  auto saver = StartCovering();
  Screenshot first(*sway_);
  EXPECT_TRUE(KeepsAnimating());
  EXPECT_EQ(Reshaped(first, Screenshot(*sway_)), 0) << "the polygon stands still";

  ASSERT_EQ(kill(saver->pid(), SIGUSR1), 0);
  EXPECT_TRUE(WaitUntil([&] {
    Screenshot now(*sway_);
    return now.DrawnPixels() > 500 && Reshaped(first, now) > 500;
  })) << "no other polygon";
  EXPECT_TRUE(saver->Running()) << saver->errors();
  EXPECT_TRUE(KeepsAnimating());
}

TEST_F(SaverOnWayland, TheCompositorQuittingEndsTheRunWithTheDisplayFailureCode) {
  auto saver = StartCovering();
  ASSERT_TRUE(sway_->Quit());
  EXPECT_EQ(saver->WaitForExit(), emu::kDisplayFailureExit);
  EXPECT_NE(saver->errors().find("lost the connection to the Wayland compositor"), std::string::npos)
      << saver->errors();
}

// A host's -root and -window-id give X windows: they ask for $DISPLAY, and
// where Wayland is asked for all the same, it has no root window to give.
TEST_F(SaverOnWayland, APreviewIsRefusedAsForAWindowThatDoesNotExist) {
  const struct {
    std::vector<std::string> arguments, environment;
    const char* says;
  } cases[] = {
      {{"/p", "1234"}, {}, "cannot show itself inside another program's window"},
      {{"-window-id", "0x4d2"},
       {"QUELLIX_DISPLAY=wayland"},
       "cannot show itself inside another program's window"},
      {{"-window-id", "0x4d2"}, {}, "-root and -window-id give X windows, and $DISPLAY is not set"},
      {{"-root"}, {}, "-root and -window-id give X windows, and $DISPLAY is not set"},
      {{"-root"}, {"QUELLIX_DISPLAY=wayland"}, "-root: this display has no root window"},
  };
  for (const auto& c : cases) {
    auto saver = Start(c.arguments, c.environment);
    EXPECT_EQ(saver->WaitForExit(), 255) << c.arguments[0];
    EXPECT_NE(saver->errors().find(c.says), std::string::npos) << saver->errors();
  }
}

// WAYLAND_DISPLAY chooses Wayland over DISPLAY; --x11 and QUELLIX_DISPLAY=x11 the X display.
TEST_F(SaverOnWayland, TheDisplayIsChosenByTheEnvironmentAndTheCommandLine) {
  auto wayland = Start({"/s"}, {"DISPLAY=:987"});
  EXPECT_TRUE(Covered()) << wayland->errors();
  ASSERT_TRUE(Keys({"-k", "space"}));
  EXPECT_EQ(wayland->WaitForExit(), 0) << wayland->errors();
  struct Case {
    std::vector<std::string> arguments, environment;
  } askingForX11[] = {{{"--x11", "/s"}, {}}, {{"/s"}, {"QUELLIX_DISPLAY=x11"}}};
  for (const Case& c : askingForX11) {
    auto saver = Start(c.arguments, c.environment);
    EXPECT_EQ(saver->WaitForExit(), 255);
    EXPECT_NE(saver->errors().find("no display available"), std::string::npos) << saver->errors();
  }
}

TEST_F(SaverOnWayland, TheSettingsDialogRunsOnWaylandAndEscapeCancelsIt) {
  auto dialog = Start({"/c"}, {"NO_AT_BRIDGE=1", "LSAN_OPTIONS=suppressions=" QUELLIX_TOOLKIT_LEAKS});
  std::string tree = sway_->runtimeDir() + "/tree.json";
  ASSERT_TRUE(WaitUntil([&] {
    if (RunClient(*sway_, {"swaymsg", "-r", "-t", "get_tree"}, tree) != 0) return false;
    std::ifstream file(tree);
    std::string text(std::istreambuf_iterator<char>(file), {});
    return text.find("\"app_id\": \"quellix\"") != std::string::npos &&
           text.find("\"focused\": true") != std::string::npos;
  })) << dialog->errors();
  WaitUntil([&] { return Keys({"-k", "Escape"}) && !dialog->Running(); });
  EXPECT_EQ(dialog->WaitForExit(), 0) << dialog->errors();
}

using PasswordOnWayland = SaverOnWayland;

TEST_F(PasswordOnWayland, AWrongPasswordKeepsTheSaverRunningAndTheRightOneEndsIt) {
  SwitchPasswordOn("pw");

  auto saver = StartCovering();
  ASSERT_TRUE(BringPrompt());
  ASSERT_TRUE(Keys({"wrong", "-k", "Return"}));
  ASSERT_TRUE(WaitUntil([&] { return !PromptShown(); }));
  EXPECT_TRUE(saver->Running());

  ASSERT_TRUE(BringPrompt());
  ASSERT_TRUE(Keys({"pw", "-k", "Return"}));
  EXPECT_EQ(saver->WaitForExit(), 0) << saver->errors();
}

}  // namespace
}  // namespace waylandtest
