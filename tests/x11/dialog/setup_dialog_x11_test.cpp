// The setup dialog as a user meets it on a desktop, from "quellix /c" or
// "quellix" alone: a real window on an X server, typed into and clicked with
// xdotool.
#include <gtest/gtest.h>
#include <signal.h>

#include "tests/x11/dialog/dialog_session.h"

namespace {

using dialogtest::DialogSession;
using dialogtest::Drawing;

std::string AllKeys(const std::string& vertices, const std::string& change, const std::string& password,
                    const std::string& shifted) {
  return "[Screen Saver.Quellix]\nVertices=" + vertices + "\nChange=" + change +
         "\nSpeed=4\nType=2\nEffect=4\nTweak=3\nPWProtected=" + password + "\nShifted=" + shifted + "\n";
}

std::filesystem::path ProfileOf(const TempHome& home) { return home.home() / "control.ini"; }

TEST(SetupDialogOnX11, ShowsTheWindowAndEnterSavesWhatTheKeysChanged) {
  TempHome home;
  DialogSession session(home);
  ASSERT_NE(session.WaitForDialog(), 0u) << "no window titled \"Quellix Setup\"";
  Drawing drawing;
  EXPECT_TRUE(dialogtest::WaitUntil([&] {
    drawing = session.LookAtDialog();
    return drawing.colours >= 16 && drawing.darkPixels >= 500;
  })) << drawing.colours
      << " colours, " << drawing.darkPixels << " dark pixels";

  // From OK: Cancel, "Password Protected" ("Set Password..." is disabled), "Shifted".
  session.Type({"Tab", "Tab", "Tab", "space", "alt+p", "Return"});
  EXPECT_EQ(session.WaitForExit(), 1);
  EXPECT_EQ(TempHome::Read(ProfileOf(home)), AllKeys("3", "18", "1", "1"));
}

TEST(SetupDialogOnX11, ScrollBarsPageOnAClickAndJumpOnHomeAndEnd) {
  TempHome home;
  DialogSession session(home);
  ASSERT_NE(session.WaitForDialog(), 0u);
  // Right of the thumbs, in the troughs of "Vertices" (at 3 of 2 to 99) and
  // "Color Smoothness" (at 18 of 1 to 50): a click gives the focus and pages.
  auto [x, y] = session.PixelOf(130, 22);
  session.Click(x, y);
  session.Type({"End", "Left"});
  std::tie(x, y) = session.PixelOf(130, 38);
  session.Click(x, y);
  session.Type({"Home", "Right", "Return"});
  EXPECT_EQ(session.WaitForExit(), 1);
  EXPECT_EQ(TempHome::Read(ProfileOf(home)), AllKeys("98", "2", "0", "0"));
}

// As the platform's scroll bar: a click on an arrow steps by one, and a
// second click at once (a double click) by one more.
TEST(SetupDialogOnX11, AClickOnAnArrowStepsByOne) {
  TempHome home;
  DialogSession session(home);
  ASSERT_NE(session.WaitForDialog(), 0u);
  // A few pixels inside the ends of "Vertices" (70 to 148 units wide) and of
  // "Color Smoothness": on their right and left arrows.
  auto [x, y] = session.PixelOf(148, 22);
  session.Click(x - 6, y);
  std::tie(x, y) = session.PixelOf(70, 38);
  session.Click(x + 6, y);
  session.Click(x + 6, y);
  session.Type({"Return"});
  EXPECT_EQ(session.WaitForExit(), 1);
  EXPECT_EQ(TempHome::Read(ProfileOf(home)), AllKeys("4", "16", "0", "0"));
}

TEST(SetupDialogOnX11, EscapeSavesNothing) {
  TempHome home;
  const std::string stored = "; mine\n[Screen Saver.Quellix]\nVertices=50\n";
  TempHome::Write(ProfileOf(home), stored);
  DialogSession session(home, {});  // no mode: the dialog as well
  ASSERT_NE(session.WaitForDialog(), 0u);
  session.Type({"alt+p", "Tab", "space", "Escape"});
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_EQ(TempHome::Read(ProfileOf(home)), stored);
}

TEST(SetupDialogOnX11, TheCloseButtonCancels) {
  TempHome home;
  DialogSession session(home);
  ASSERT_NE(session.WaitForDialog(), 0u);
  session.Close();
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_FALSE(std::filesystem::exists(ProfileOf(home)));
}

// As every run of the program: ended by the signal, and nothing saved.
TEST(SetupDialogOnX11, SigtermEndsItByTheSignal) {
  TempHome home;
  DialogSession session(home);
  ASSERT_NE(session.WaitForDialog(), 0u);
  session.Signal(SIGTERM);
  EXPECT_EQ(session.WaitForExit(), 128 + SIGTERM);
  EXPECT_FALSE(std::filesystem::exists(ProfileOf(home)));
}

TEST(SetupDialogWithoutDisplay, ReportsThatNoneIsAvailable) {
  TempHome home;
  std::string errors = (home.root() / "errors.txt").string();
  pid_t program =
      dialogtest::Spawn({QUELLIX_PROGRAM, "/c"},
                        {"DISPLAY=", "WAYLAND_DISPLAY=", "QUELLIX_HOME=" + home.home().string()}, errors);
  EXPECT_EQ(dialogtest::WaitForExit(program), 255);  // -1
  EXPECT_EQ(TempHome::Read(errors), "quellix: no display available\n");
  EXPECT_FALSE(std::filesystem::exists(ProfileOf(home)));
}

}  // namespace
