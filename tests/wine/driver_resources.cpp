// The resources of res/quellix.rc as the platform's resource compiler and
// loader make them, read from quellix.scr.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32.h"
#include "platform/windows/testing.h"

namespace {

class Resources : public testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(module, nullptr); }
  void TearDown() override { win::FreeLibrary(module); }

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
  EXPECT_EQ(win::LoadStringA(module, 1000, buffer, 5), 4);
  EXPECT_STREQ(buffer, "PWPr");
}

TEST_F(Resources, IconGroup102IsThereAndIcon100IsNot) {
  EXPECT_NE(win::LoadIconA(module, win::MAKEINTRESOURCEA(102)), nullptr);
  EXPECT_EQ(win::LoadIconA(module, win::MAKEINTRESOURCEA(100)), nullptr);
}

struct SetupTemplateSeen {
  std::string caption;
  int controlsFound = 0;
} seen;

win::INT_PTR CALLBACK LookAtSetupDialog(win::HWND dialog, win::UINT message, win::WPARAM, win::LPARAM) {
  if (message != win::WM_INITDIALOG) return win::FALSE;
  char caption[64];
  seen.caption.assign(caption, win::GetWindowTextA(dialog, caption, sizeof caption));
  for (int id : {1,    2,    102,  103,  104,  108,  109,  1005, 1006, 1007,
                 1008, 1009, 1010, 1011, 1012, 1013, 1014, 1016, 1017, 1018}) {
    seen.controlsFound += win::GetDlgItem(dialog, id) != nullptr;
  }
  win::EndDialog(dialog, 7);
  return win::TRUE;
}

TEST_F(Resources, SetupDialogTemplateMakesTheDialogWithItsControls) {
  seen = {};
  EXPECT_EQ(win::DialogBoxParamA(module, win::MAKEINTRESOURCEA(2003), nullptr, &LookAtSetupDialog, 0), 7);
  EXPECT_EQ(seen.caption, "Quellix Setup");
  EXPECT_EQ(seen.controlsFound, 20);
}

}  // namespace
