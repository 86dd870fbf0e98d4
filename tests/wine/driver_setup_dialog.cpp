// quellix.scr /c: the setup dialog, worked from outside as a user would, and
// what it leaves in control.ini of the Windows folder.
#include <gtest/gtest.h>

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

constexpr int kVerticesBar = 1010, kVerticesBox = 104, kStriped = 1013;

// Binary mode keeps CR LF as stored, so results compare byte for byte; a missing file reads as
// empty.
std::string ReadFile(const fs::path& path) {
  std::ostringstream bytes;
  bytes << std::ifstream(path, std::ios::binary).rdbuf();
  return bytes.str();
}

// Runs each test with no control.ini at first: SetUp moves an existing one aside and TearDown puts
// it back, so the dialog starts from its defaults unless the test writes a file.
class SetupDialog : public testing::Test {
 protected:
  void SetUp() override {
    char windows[260];
    // The call fills the buffer before the string constructor reads it, and its result is the
    // length to take.
    profile =
        fs::path(std::string(windows, win::GetWindowsDirectoryA(windows, sizeof windows))) / "control.ini";
    // saved is set only when there was a file to move; left empty, it tells TearDown there is
    // nothing to put back.
    if (fs::exists(profile)) fs::rename(profile, saved = profile.string() + ".quellix-saved");
    folder = testwindows::EmptyFolder("quellix-setup");
  }

  void TearDown() override {
    saver.reset();
    fs::remove(profile);
    if (!saved.empty()) fs::rename(saved, profile);
    fs::remove_all(folder);
  }

  // Starts the saver's setup and waits until the dialog is shown, which it
  // is once it has taken the settings up.
  win::HWND OpenDialog() {
    saver.emplace("quellix.scr", "/c", folder.string());
    const win::HWND dialog = saver->WaitForWindow("#32770", "Quellix Setup", kPatience);
    const bool shown =
        dialog != nullptr && wintest::PumpUntil([&] { return wintest::IsVisible(dialog); }, kPatience);
    return shown ? dialog : nullptr;
  }

  // One step to the right on the Vertices scroll bar, as its arrow gives it.
  static void StepVerticesRight(win::HWND dialog) {
    // A scroll bar reports to its parent, so the message goes to the dialog, with the bar's handle
    // to tell which one moved. SendMessageA returns only after it is handled, so the box can be
    // read straight away.
    win::SendMessageA(dialog, win::WM_HSCROLL, win::SB_LINERIGHT,
                      reinterpret_cast<win::LPARAM>(win::GetDlgItem(dialog, kVerticesBar)));
  }

  static void Click(win::HWND dialog, int control) {
    win::SendMessageA(win::GetDlgItem(dialog, control), win::BM_CLICK, 0, 0);
  }

  int Setting(const char* key) {
    // The default of -1 keeps a missing key apart from a stored 0, which is what PWProtected and
    // Shifted are expected to hold.
    return int(win::GetPrivateProfileIntA("Screen Saver.Quellix", key, -1, profile.string().c_str()));
  }

  fs::path profile, folder;
  std::string saved;
  std::optional<wintest::Process> saver;
};

TEST_F(SetupDialog, OkWritesAllEightSettingsAsChosen) {
  const win::HWND dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  StepVerticesRight(dialog);
  // With no file the dialog starts at 3, so one step gives 4.
  EXPECT_EQ(win::GetDlgItemInt(dialog, kVerticesBox, nullptr, win::FALSE), 4u);
  Click(dialog, kStriped);
  Click(dialog, win::IDOK);
  EXPECT_EQ(saver->WaitForExit(kPatience), 1u);

  const struct {
    const char* key;
    int value;
  } expected[] = {{"Vertices", 4}, {"Change", 18}, {"Speed", 4},       {"Type", 2},
                  {"Effect", 1},   {"Tweak", 3},   {"PWProtected", 0}, {"Shifted", 0}};
  for (const auto& setting : expected) EXPECT_EQ(Setting(setting.key), setting.value) << setting.key;
}

TEST_F(SetupDialog, CancelLeavesTheFileAsItWas) {
  const std::string before = "[Screen Saver.Quellix]\r\nVertices=7\r\n\r\n[Other]\r\nKey=1\r\n";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // dialog starts.
  std::ofstream(profile, std::ios::binary) << before;
  const win::HWND dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  // 7 shows that the file was read, so the changes below have something to spoil.
  EXPECT_EQ(win::GetDlgItemInt(dialog, kVerticesBox, nullptr, win::FALSE), 7u);
  StepVerticesRight(dialog);
  Click(dialog, kStriped);
  Click(dialog, win::IDCANCEL);
  EXPECT_EQ(saver->WaitForExit(kPatience), 0u);
  EXPECT_EQ(ReadFile(profile), before);
}

}  // namespace
