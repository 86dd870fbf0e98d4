// The setup dialog, driven through messages as the user's clicks and keys
// send them: what it shows, how the scroll bars move, what OK writes.
#include <array>

#include "settings/settings_store.h"
#include "settings/setup_dialog.h"
#include "tests/unit/dialog_fixture.h"

namespace {

using namespace win;

// Each test puts settings into control.ini or leaves it absent, opens the dialog with
// ShowSetupDialog, and acts on it by messages from steps that run inside the modal loop. What the
// dialog shows is checked in those steps, what it saved after the call returns, mostly from the
// file's text. The result is 1 after OK, 0 after Cancel and -1 when the dialog can't be made. The
// steps must be installed before the dialog opens and must end it themselves.
constexpr int kVertices = 1010, kChange = 1007, kSpeed = 1008, kType = 1009, kTweak = 1011;
constexpr std::array<int, 5> kScrollBars = {kVertices, kChange, kSpeed, kType, kTweak};
// Same order as kScrollBars: the box at an index shows the number of the bar at that index, for
// example 104 for kVertices and 1006 for kTweak.
constexpr std::array<int, 5> kDisplayBoxes = {104, 102, 103, 1005, 1006};
// The place in the array is the Effect value. The ids don't follow it: 1012 + 2 is 1014, which
// stands for Effect 4, not 2.
constexpr std::array<int, 5> kEffectButtons = {1012, 1013, 1016, 1017, 1014};  // Effect 0 to 4
constexpr int kShifted = 1018, kPassword = 108, kSetPassword = 109;

// Compared with the whole file, so the order of the keys and the line ends count as well as the
// values.
const char* const kAllKeysAtDefaults =
    "[Screen Saver.Quellix]\nVertices=3\nChange=18\nSpeed=4\nType=2\nEffect=4\nTweak=3\nPWProtected=0\n"
    "Shifted=0\n";

std::vector<std::string> DisplayedNumbers(HWND dialog) {
  std::vector<std::string> texts;
  for (int box : kDisplayBoxes) texts.push_back(ItemText(dialog, box));
  return texts;
}

// Read from the bars themselves, not from the boxes, because the two can differ: a stored 150
// stays in the box while the bar stops at 99.
std::vector<int> Positions(HWND dialog) {
  std::vector<int> positions;
  for (int bar : kScrollBars) positions.push_back(ScrollPosition(dialog, bar));
  return positions;
}

// One entry per Effect value. All of them are 0 when the stored Effect has no button.
std::vector<UINT> EffectChecks(HWND dialog) {
  std::vector<UINT> checks;
  for (int button : kEffectButtons) checks.push_back(IsDlgButtonChecked(dialog, button));
  return checks;
}

// What the dialog shows of the eight settings.
struct Shown {
  std::vector<std::string> numbers;  // the five display boxes
  std::vector<UINT> effects;         // the radio buttons, by Effect
  UINT shifted;
  UINT password;
  bool setPasswordEnabled;
  // Lets a test compare everything the dialog shows in one expectation.
  bool operator==(const Shown&) const = default;
};

// Found by the test library by its name and argument type; it makes a failed comparison readable.
void PrintTo(const Shown& shown, std::ostream* out) {
  *out << testing::PrintToString(shown.numbers) << " effects " << testing::PrintToString(shown.effects)
       << " shifted " << shown.shifted << " password " << shown.password << " set password "
       << (shown.setPasswordEnabled ? "enabled" : "disabled");
}

Shown ShownIn(HWND dialog) {
  return {DisplayedNumbers(dialog), EffectChecks(dialog), IsDlgButtonChecked(dialog, kShifted),
          IsDlgButtonChecked(dialog, kPassword), IsWindowEnabled(GetDlgItem(dialog, kSetPassword)) != FALSE};
}

using SetupDialog = DialogTest;

TEST_F(SetupDialog, OpensWithTheDefaultsAndOkCreatesTheFileWithAllEightKeys) {
  OnShow([](HWND dialog) {
    EXPECT_EQ(ShownIn(dialog),
              (Shown{{"3", "18", "4", "2", "3"}, {0, 0, 0, 0, 1}, 0, 0, false}));  // "Random"
    EXPECT_EQ(Positions(dialog), std::vector<int>({3, 18, 4, 2, 3}));
    Click(dialog, IDOK);
  });
  EXPECT_EQ(ShowSetupDialog(nullptr), 1);
  EXPECT_EQ(Profile(), kAllKeysAtDefaults);
}

// The whole text must come back unchanged: the comment, the key of the same name in another
// section and the order of the lines. OK may therefore replace values only within its own section.
TEST_F(SetupDialog, OkWithoutChangesKeepsTheNumbersAndTheRestOfTheFile) {
  const std::string stored =
      "; mine\n[Other]\nVertices=77\n[Screen Saver.Quellix]\nVertices=99\nChange=1\nSpeed=30\nType=0\n"
      "Effect=1\nTweak=1000\nPWProtected=1\nShifted=1\n";
  WriteProfile(stored);
  OnShow([](HWND dialog) {
    EXPECT_EQ(ShownIn(dialog),
              (Shown{{"99", "1", "30", "0", "1000"}, {0, 1, 0, 0, 0}, 1, 1, true}));  // "Striped"
    Click(dialog, IDOK);
  });
  EXPECT_EQ(ShowSetupDialog(nullptr), 1);
  EXPECT_EQ(Profile(), stored);
}

TEST_F(SetupDialog, CancelWritesNothingWhicheverWayItComes) {
  // Carriage returns, odd spacing and a trailing comment would be likely to change if the file
  // were written again, so an equal text shows that it was left alone.
  const std::string stored = "[Screen Saver.Quellix]\r\nVertices = 150\r\n  Effect=7 ; odd\r\n";
  struct Way {
    const char* name;
    DialogSteps cancel;
  };
  const Way ways[] = {
      {"Cancel button", [](HWND dialog) { Click(dialog, IDCANCEL); }},
      {"Escape", [](HWND dialog) { Press(dialog, VK_ESCAPE); }},
      {"close button", [](HWND dialog) { PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };
  for (const Way& way : ways) {
    for (bool withFile : {true, false}) {
      SCOPED_TRACE(std::string(way.name) + (withFile ? " with a file" : " without a file"));
      // All six rounds share one home folder, so each has to start without the file of the round
      // before.
      std::filesystem::remove(ProfilePath());
      if (withFile) WriteProfile(stored);
      OnShow([&](HWND dialog) {
        // Three settings are changed first, so that there is something Cancel could wrongly save.
        Scroll(dialog, kSpeed, SB_RIGHT);
        Click(dialog, kShifted);
        Click(dialog, 1012);
        way.cancel(dialog);
      });
      EXPECT_EQ(ShowSetupDialog(nullptr), 0);
      EXPECT_EQ(std::filesystem::exists(ProfilePath()), withFile);
      // Without a file there is no text to compare; the check above already shows that none was
      // made.
      EXPECT_EQ(withFile ? Profile() : stored, stored);
      // Neither form of the file has a Speed key, so the default 4 is expected, although the bar
      // was moved to its right end.
      EXPECT_EQ(saverSettings.Speed, 4);  // as read when the dialog opened
      EXPECT_EQ(Shifted, 0);
    }
  }
}

// The box first shows the stored number, while the bar can only stand at its limit, 99. A request
// refreshes the boxes from the bars, even one that moves nothing, and from then on 99 is what OK
// saves.
TEST_F(SetupDialog, AStoredValueOutsideTheRangeIsShownUntilTheFirstScrollRequest) {
  WriteProfile("[Screen Saver.Quellix]\nVertices=150\n");
  OnShow([](HWND dialog) {
    EXPECT_EQ(ItemText(dialog, 104), "150");
    EXPECT_EQ(ScrollPosition(dialog, kVertices), 99);
    Scroll(dialog, kSpeed, SB_ENDSCROLL);  // any request on any scroll bar refreshes every box
    EXPECT_EQ(ItemText(dialog, 104), "99");
    Click(dialog, IDOK);
  });
  ASSERT_EQ(ShowSetupDialog(nullptr), 1);
  EXPECT_NE(Profile().find("Vertices=99\n"), std::string::npos);
}

// With a stored 7 no button is checked, and OK then writes 4. Opening the dialog and pressing OK
// therefore changes such a file.
TEST_F(SetupDialog, EachEffectChecksItsButtonAndOneOutsideChecksNoneAndSavesAsRandom) {
  const struct {
    int stored;
    std::vector<UINT> checks;
    int written;
  } cases[] = {
      {0, {1, 0, 0, 0, 0}, 0}, {1, {0, 1, 0, 0, 0}, 1}, {2, {0, 0, 1, 0, 0}, 2},
      {3, {0, 0, 0, 1, 0}, 3}, {4, {0, 0, 0, 0, 1}, 4}, {7, {0, 0, 0, 0, 0}, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    WriteProfile("[Screen Saver.Quellix]\nEffect=" + std::to_string(c.stored) + "\n");
    OnShow([&](HWND dialog) {
      EXPECT_EQ(EffectChecks(dialog), c.checks);
      Click(dialog, IDOK);
    });
    ASSERT_EQ(ShowSetupDialog(nullptr), 1);
    // The line end is part of the search, so that a longer number starting with the same digit
    // doesn't match.
    EXPECT_NE(Profile().find("Effect=" + std::to_string(c.written) + "\n"), std::string::npos);
  }
}

TEST_F(SetupDialog, ChoosingAnEffectUnchecksTheOthersAndOkSavesIt) {
  OnShow([](HWND dialog) {
    Click(dialog, 1016);  // "Smooth"
    EXPECT_EQ(EffectChecks(dialog), std::vector<UINT>({0, 0, 1, 0, 0}));
    EXPECT_EQ(IsDlgButtonChecked(dialog, kShifted), BST_UNCHECKED);  // the check box of the group stays
    Click(dialog, IDOK);
  });
  ASSERT_EQ(ShowSetupDialog(nullptr), 1);
  EXPECT_NE(Profile().find("Effect=2\n"), std::string::npos);
  // OK also updates the setting in memory, not just the file.
  EXPECT_EQ(Effect, 2);
}

// "Mirroring/Border" runs from 0 to 3 and starts at 2.
TEST_F(SetupDialog, ScrollRequestsMoveTheBarAndItsBoxWithinTheRange) {
  const struct {
    int start;
    WORD code;
    // Counts only with SB_THUMBPOSITION; SB_THUMBTRACK, SB_ENDSCROLL and the unknown code 9 carry
    // a 3 here and must leave the bar at 1.
    WORD thumb;
    // A page is a single step here: SB_PAGELEFT goes from 2 to 1. The thumb is read without a
    // sign: 60000 ends at 3, while as a signed 16-bit number it would be -5536 and end at 0.
    int position;
  } cases[] = {
      {2, SB_LINERIGHT, 0, 3},  {3, SB_LINERIGHT, 0, 3},     {3, SB_PAGERIGHT, 0, 3},
      {1, SB_LINELEFT, 0, 0},   {0, SB_LINELEFT, 0, 0},      {0, SB_PAGELEFT, 0, 0},
      {2, SB_PAGELEFT, 0, 1},   {1, SB_PAGERIGHT, 0, 2},     {2, SB_LEFT, 0, 0},
      {1, SB_RIGHT, 0, 3},      {0, SB_THUMBPOSITION, 2, 2}, {0, SB_THUMBPOSITION, 60000, 3},
      {1, SB_THUMBTRACK, 3, 1}, {1, SB_ENDSCROLL, 3, 1},     {1, 9, 3, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("from " + std::to_string(c.start) + " code " + std::to_string(c.code));
    WriteProfile("[Screen Saver.Quellix]\nType=" + std::to_string(c.start) + "\n");
    OnShow([&](HWND dialog) {
      Scroll(dialog, kType, c.code, c.thumb);
      EXPECT_EQ(ScrollPosition(dialog, kType), c.position);
      EXPECT_EQ(ItemText(dialog, 1005), std::to_string(c.position));
      // Cancel is enough, since each case writes its own start value before it opens the dialog.
      Click(dialog, IDCANCEL);
    });
    ShowSetupDialog(nullptr);
  }
}

TEST_F(SetupDialog, PagingPaletteDurationStepsByOneAcrossItsWholeRange) {
  OnShow([](HWND dialog) {
    Scroll(dialog, kTweak, SB_LEFT);
    // SB_LEFT has put the bar at 1, so 999 page requests reach 1000. The ASSERT stops at the first
    // wrong position instead of reporting all that follow.
    for (int expected = 2; expected <= 1000; ++expected) {
      Scroll(dialog, kTweak, SB_PAGERIGHT);
      ASSERT_EQ(ScrollPosition(dialog, kTweak), expected);
    }
    // One request beyond the end must change nothing; the next one back then gives 999, which OK
    // saves.
    Scroll(dialog, kTweak, SB_PAGERIGHT);
    EXPECT_EQ(ItemText(dialog, 1006), "1000");
    Scroll(dialog, kTweak, SB_PAGELEFT);
    EXPECT_EQ(ItemText(dialog, 1006), "999");
    Click(dialog, IDOK);
  });
  ASSERT_EQ(ShowSetupDialog(nullptr), 1);
  EXPECT_NE(Profile().find("Tweak=999\n"), std::string::npos);
}

// The bar and its box keep the default 18 while the thumb is being dragged; only SB_THUMBPOSITION
// takes over the 40.
TEST_F(SetupDialog, ADraggedThumbCountsOnlyWhenItIsLetGo) {
  OnShow([](HWND dialog) {
    Scroll(dialog, kChange, SB_THUMBTRACK, 40);
    EXPECT_EQ(ScrollPosition(dialog, kChange), 18);
    EXPECT_EQ(ItemText(dialog, 102), "18");
    Scroll(dialog, kChange, SB_THUMBPOSITION, 40);
    EXPECT_EQ(ItemText(dialog, 102), "40");
    Click(dialog, IDOK);
  });
  ASSERT_EQ(ShowSetupDialog(nullptr), 1);
  EXPECT_NE(Profile().find("Change=40\n"), std::string::npos);
}

// The button's state is set from the stored PWProtected when the dialog opens, and clicking the
// check box doesn't touch it. The second half needs the file saved by the first: it opens with 1,
// so the button is enabled and stays so after the box is unchecked.
TEST_F(SetupDialog, PasswordProtectedIsSavedButSetPasswordFollowsOnlyTheNextOpening) {
  OnShow([](HWND dialog) {
    Click(dialog, kPassword);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kPassword), BST_CHECKED);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kSetPassword)));
    Click(dialog, IDOK);
  });
  ASSERT_EQ(ShowSetupDialog(nullptr), 1);
  EXPECT_NE(Profile().find("PWProtected=1\n"), std::string::npos);

  OnShow([](HWND dialog) {
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, kSetPassword)));
    Click(dialog, kPassword);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kPassword), BST_UNCHECKED);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, kSetPassword)));
    Click(dialog, IDOK);
  });
  ASSERT_EQ(ShowSetupDialog(nullptr), 1);
  EXPECT_NE(Profile().find("PWProtected=0\n"), std::string::npos);
}

TEST_F(SetupDialog, OnlyAPlainClickOnOkSaves) {
  OnShow([](HWND dialog) {
    // The high word makes wParam 65537 instead of 1, so a procedure that looked only at the low
    // word would save here and return 1.
    SendMessageA(dialog, WM_COMMAND, MAKELONG(IDOK, 1), 0);  // a notification other than BN_CLICKED
    Click(dialog, IDCANCEL);
  });
  EXPECT_EQ(ShowSetupDialog(nullptr), 0);
  EXPECT_FALSE(std::filesystem::exists(ProfilePath()));
}

TEST_F(SetupDialog, CannotBeShownWithoutADisplay) {
  // A maker that returns no view stands for a system without a display.
  emu::SetDialogViewMaker([](const emu::DialogTemplate&) { return std::unique_ptr<emu::DialogView>(); });
  EXPECT_EQ(ShowSetupDialog(nullptr), -1);
  EXPECT_FALSE(std::filesystem::exists(ProfilePath()));
}

struct PasswordChange {
  std::string registryKey;
  HWND owner;
};
// The exported function is a plain function pointer and can't capture, so its calls are kept in a
// global that the test empties first.
std::vector<PasswordChange> passwordChanges;

DWORD WINAPI ChangePassword(LPCSTR registryKey, HWND owner, DWORD, DWORD) {
  passwordChanges.push_back({registryKey, owner});
  return 0;
}

TEST_F(SetupDialog, SetPasswordOpensTheChangePasswordDialogOverTheSetupDialog) {
  // Registered before the dialog opens, because the click looks the function up by these two
  // names.
  emu::AddComponent("MPR.DLL", {emu::Export("PwdChangePasswordA", &ChangePassword)});
  passwordChanges.clear();
  // Needed for the click to work: with PWProtected at 0 the button is disabled and a click does
  // nothing.
  WriteProfile("[Screen Saver.Quellix]\nPWProtected=1\n");
  HWND shown = nullptr;
  OnShow([&](HWND dialog) {
    shown = dialog;
    Click(dialog, kSetPassword);
    ASSERT_EQ(passwordChanges.size(), 1u);
    // Back at 0 while the setup dialog is still open, so the library is released right after the
    // call.
    EXPECT_EQ(emu::ComponentLoadCount("MPR.DLL"), 0);  // loaded for the one call
    Click(dialog, IDCANCEL);
  });
  EXPECT_EQ(ShowSetupDialog(nullptr), 0);
  ASSERT_EQ(passwordChanges.size(), 1u);
  EXPECT_EQ(passwordChanges[0].registryKey, "SCRSAVE");
  // The setup dialog itself must be the owner, so that it is the window the password dialog opens
  // over.
  EXPECT_EQ(passwordChanges[0].owner, shown);
}

}  // namespace
