// The resources of res/quellix.rc as the platform's resource compiler and
// loader make them, read from quellix.scr.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32.h"
#include "platform/windows/testing.h"

namespace {

// Loads quellix.scr for its resources and reads them back through the platform's own calls. The
// module is loaded as the fixture object is built, so SetUp can stop a test before its body when
// loading failed, and TearDown frees it. The dialog test alone passes its findings through a
// file-level object, which the dialog procedure fills while DialogBoxParamA runs.
class Resources : public testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(module, nullptr); }
  void TearDown() override { win::FreeLibrary(module); }

  // LoadStringA returns the length without the terminator, and 0 for an id that has no string. A
  // missing row therefore reads as empty text, which the check of id 1010 relies on.
  std::string LoadText(win::UINT id) {
    char buffer[256];
    const int length = win::LoadStringA(module, id, buffer, sizeof buffer);
    return std::string(buffer, length);
  }

  win::HINSTANCE module = wintest::LoadResourcesOf(wintest::ProgramFolder() + "quellix.scr");
};

TEST_F(Resources, StringTableHoldsTheNameAndRows1000To1009) {
  EXPECT_EQ(LoadText(1), "Quellix");
  EXPECT_EQ(LoadText(1001), "control.ini");
  EXPECT_EQ(LoadText(1007), "Screen Saver.Quellix");
  EXPECT_EQ(LoadText(1004),
            "The values for New Password and Retype New Password do not match.\n\nTry again.");
  for (win::UINT id = 1000; id <= 1009; ++id) EXPECT_FALSE(LoadText(id).empty()) << id;
  EXPECT_TRUE(LoadText(1010).empty());
}

TEST_F(Resources, TextIsCutToTheBuffer) {
  char buffer[8] = "#######";
  // The room of 5 includes the terminator, so 4 characters fit. The buffer starts full of # signs,
  // so the text compares equal only if the terminator was written too.
  EXPECT_EQ(win::LoadStringA(module, 1000, buffer, 5), 4);
  EXPECT_STREQ(buffer, "PWPr");
}

// The program's manifest (resource 1 of type RT_MANIFEST). With it the saver
// still covers the screen and the dialogs still open (driver_saver.cpp,
// driver_setup_dialog.cpp).
TEST_F(Resources, ManifestAsksForTheDisplaysResolutionAndThemedControlsAndNamesTheSystems) {
  constexpr int kManifest = 24;
  const std::string manifest = wintest::ResourceBytes(module, kManifest, 1);
  ASSERT_FALSE(manifest.empty());
  EXPECT_TRUE(wintest::ManifestActivates(wintest::ProgramFolder() + "quellix.scr", 1));
  const auto has = [&](const char* text) { return manifest.find(text) != std::string::npos; };
  EXPECT_TRUE(
      has("<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true</dpiAware>"));
  EXPECT_TRUE(has("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""));
  for (const char* system :
       {"{e2011457-1546-43c5-a5fe-008deee3d3f0}", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
        "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
        "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}) {
    EXPECT_TRUE(has((std::string("<supportedOS Id=\"") + system + "\"/>").c_str())) << system;
  }
}

TEST_F(Resources, IconGroup102IsThereAndIcon100IsNot) {
  EXPECT_NE(win::LoadIconA(module, win::MAKEINTRESOURCEA(102)), nullptr);
  EXPECT_EQ(win::LoadIconA(module, win::MAKEINTRESOURCEA(100)), nullptr);
}

// Filled by LookAtSetupDialog and read by the test once the dialog has closed.
struct SetupTemplateSeen {
  std::string caption;
  int controlsFound = 0;
} seen;

// Does its work at WM_INITDIALOG and closes the dialog there, so the test never waits for a user.
// FALSE leaves the other messages to the dialog's default handling.
win::INT_PTR CALLBACK LookAtSetupDialog(win::HWND dialog, win::UINT message, win::WPARAM, win::LPARAM) {
  if (message != win::WM_INITDIALOG) return win::FALSE;
  char caption[64];
  // The arguments are evaluated before assign runs, so the caption is already in the buffer when
  // it is copied.
  seen.caption.assign(caption, win::GetWindowTextA(dialog, caption, sizeof caption));
  for (int id : {1,    2,    102,  103,  104,  108,  109,  1005, 1006, 1007,
                 1008, 1009, 1010, 1011, 1012, 1013, 1014, 1016, 1017, 1018}) {
    // A control that is found adds 1, so all twenty ids listed give 20.
    seen.controlsFound += win::GetDlgItem(dialog, id) != nullptr;
  }
  // DialogBoxParamA returns this 7, which tells a dialog that ran this procedure from one that
  // could not be made.
  win::EndDialog(dialog, 7);
  return win::TRUE;
}

TEST_F(Resources, SetupDialogTemplateMakesTheDialogWithItsControls) {
  // Clears what an earlier run in the same process left, or a repeated test would count its
  // controls twice.
  seen = {};
  EXPECT_EQ(win::DialogBoxParamA(module, win::MAKEINTRESOURCEA(2003), nullptr, &LookAtSetupDialog, 0), 7);
  EXPECT_EQ(seen.caption, "Quellix Setup");
  EXPECT_EQ(seen.controlsFound, 20);
}

}  // namespace
