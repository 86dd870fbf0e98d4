// The full-screen saver with the screen-saver password switched on: it asks
// the verifier of the system folder, and only an accepted password ends it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/win32.h"
#include "platform/windows/testing.h"
#include "tests/wine/test_windows.h"

namespace {

namespace fs = std::filesystem;
using testwindows::kPatience;

constexpr const char* kDesktop = "Control Panel\\Desktop";

class PasswordOn : public testing::Test {
 protected:
  void SetUp() override {
    folder = testwindows::EmptyFolder("quellix-password");
    fs::copy_file(wintest::ProgramFolder() + "PASSWORD.CPL", verifier, fs::copy_options::overwrite_existing);
    ASSERT_TRUE(wintest::SetUserDword(kDesktop, "ScreenSaveUsePassword", 1));
  }

  void TearDown() override {
    saver.reset();
    wintest::SetUserDword(kDesktop, "ScreenSaveUsePassword", 0);
    fs::remove(verifier);
    fs::remove_all(folder);
  }

  // Starts the saver with the verifier's answer, waits for its window and presses a key.
  void RunAndPressAKey(const char* answer) {
    _putenv((std::string("QUELLIX_TEST_PASSWORD=") + answer).c_str());
    window = testwindows::StartFullScreenSaver(saver, folder.string());
    ASSERT_NE(window, nullptr);
    wintest::PressKey(win::VK_SPACE);
  }

  std::string Answers() {
    std::ostringstream text;
    text << std::ifstream(folder / "verified.txt").rdbuf();
    return text.str();
  }

  fs::path folder;
  std::string verifier = wintest::SystemFolder() + "PASSWORD.CPL";
  std::optional<wintest::Process> saver;
  win::HWND window = nullptr;
};

TEST_F(PasswordOn, ARefusedPasswordKeepsTheSaverRunning) {
  RunAndPressAKey("refuse");
  ASSERT_TRUE(wintest::PumpUntil([&] { return !Answers().empty(); }, kPatience));
  EXPECT_EQ(Answers().substr(0, 8), "refused\n");
  EXPECT_FALSE(saver->WaitForExit(1000).has_value());
  EXPECT_TRUE(win::IsWindow(window));
}

TEST_F(PasswordOn, AnAcceptedPasswordEndsIt) {
  RunAndPressAKey("accept");
  EXPECT_EQ(saver->WaitForExit(kPatience), 0u);
  EXPECT_EQ(Answers(), "accepted\n");
}

}  // namespace
