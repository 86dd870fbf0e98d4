// quellix.scr /a: the system's change-password dialog of the system folder's
// MPR.DLL, owned by the given window or else the foreground one; always 0.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "platform/windows/testing.h"
#include "tests/wine/test_windows.h"

namespace {

namespace fs = std::filesystem;
using testwindows::Decimal;
using testwindows::kPatience;

// The test component stands in for MPR.DLL where a test puts it (the test
// prefix has Wine take the saver's from a file rather than its own).
class ChangePassword : public testing::Test {
 protected:
  void SetUp() override { folder = testwindows::EmptyFolder("quellix-change"); }

  void TearDown() override {
    for (const std::string& path : planted) fs::remove(path);
    if (fs::exists(saved)) fs::rename(saved, systemDialog);
    fs::remove_all(folder);
  }

  void Plant(const std::string& path) {
    if (path == systemDialog) fs::rename(systemDialog, saved);
    fs::copy_file(wintest::ProgramFolder() + "PASSWORD.CPL", path);
    planted.push_back(path);
  }

  int Run(const std::string& arguments) {
    wintest::Process saver("quellix.scr", arguments, folder.string());
    return int(saver.WaitForExit(kPatience).value_or(0xDEAD));
  }

  // The calls of the change-password dialog, one line each.
  std::string Calls() {
    std::string calls, line;
    for (std::ifstream in(folder / "changed.txt"); std::getline(in, line);) calls += line + "\n";
    return calls;
  }

  fs::path folder;
  std::string systemDialog = wintest::SystemFolder() + "mpr.dll";
  std::string saved = systemDialog + ".quellix-saved";
  std::vector<std::string> planted;
};

TEST_F(ChangePassword, CallsTheSystemsDialogForTheOwnerAndReturnsZero) {
  Plant(systemDialog);
  testwindows::RegisterTestClass("QuellixTestPlain", win::WHITE_BRUSH);
  win::HWND owner = testwindows::MakeWindow("QuellixTestPlain", 80, 60);
  ASSERT_NE(owner, nullptr);
  const win::HWND foreground = win::GetForegroundWindow();
  const struct {
    std::string arguments;
    win::HWND owner;
  } cases[] = {{"/a " + Decimal(owner), owner}, {"/a", foreground}, {"-A 4242", foreground}};
  std::string expected;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    EXPECT_EQ(Run(c.arguments), 0);
    expected += "SCRSAVE " + Decimal(c.owner) + "\n";
    EXPECT_EQ(Calls(), expected);
  }
  win::DestroyWindow(owner);
}

TEST_F(ChangePassword, ADialogBesideTheSaverOrInTheCurrentFolderIsNotUsed) {
  Plant(wintest::ProgramFolder() + "MPR.DLL");
  Plant((folder / "MPR.DLL").string());
  EXPECT_EQ(Run("/a"), 0);
  EXPECT_EQ(Calls(), "");
}

TEST_F(ChangePassword, WithoutTheDialogStillReturnsZero) {
  Plant(systemDialog);
  fs::remove(systemDialog);
  EXPECT_EQ(Run("/a"), 0);
  EXPECT_EQ(Calls(), "");
}

}  // namespace
