// The dialog manager with the program's template 2003 and a dialog procedure
// of the test's own: layout, the modal loop, the controls and the keyboard.
#include <climits>

#include "tests/unit/dialog_fixture.h"

namespace {

using namespace win;

// The tests open real modal dialogs from template 2003 and check them from inside the modal loop:
// OnShow installs a view whose Show runs the test's steps, so the expectations run before
// DialogBoxParamA returns. RecordingProc puts the messages it gets into the global seen, which the
// steps read and SetUp empties before a test. A test's steps must lead to the dialog's end, by
// EndDialog, a command or a quit message, or the call that opened it keeps waiting. Run does this
// for the tests that don't care about the result.
struct Seen {
  HWND initFocus = nullptr;
  LPARAM initParam = 0;
  // Whole wParam values: the control's id in the low word, the notification in the high word.
  // BN_CLICKED is 0, so a click on 1018 is stored as plain 1018.
  std::vector<WPARAM> commands;
  // Filled together with scrollBars, one entry each per WM_HSCROLL. A test that clears only one of
  // them can no longer match the two by index.
  std::vector<WPARAM> scrolls;
  std::vector<LPARAM> scrollBars;
};
// A dialog procedure is a plain function pointer and can't capture, so what it receives has to go
// through a global.
Seen seen;

// OK and Cancel end the dialog with 101 and 102.
INT_PTR CALLBACK RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      seen.initFocus = reinterpret_cast<HWND>(wParam);
      seen.initParam = lParam;
      // TRUE lets the dialog manager give the focus to the control it named in wParam; with FALSE
      // the procedure would have to set the focus itself.
      return TRUE;
    case WM_COMMAND:
      seen.commands.push_back(wParam);
      // The whole wParam is compared, not just its low word, so a notification other than
      // BN_CLICKED from OK or Cancel leaves the dialog open.
      if (wParam == IDOK || wParam == IDCANCEL) EndDialog(dialog, 100 + INT_PTR(wParam));
      return TRUE;
    case WM_HSCROLL:
      seen.scrolls.push_back(wParam);
      seen.scrollBars.push_back(lParam);
      return TRUE;
    default:
      return FALSE;
  }
}

// Opens template 2003 with RecordingProc. A test calls OnShow and then Open when it needs the
// result, or Run when it only needs the dialog to be there.
class DialogManager : public DialogTest {
 protected:
  void SetUp() override {
    // The emulated world is reset before seen is emptied, so nothing from an earlier test is left
    // in either.
    DialogTest::SetUp();
    seen = {};
  }

  // Returns only when the dialog is over: the value given to EndDialog, or -1 if no dialog could
  // be made. The view has to be installed before the call.
  static INT_PTR Open(HWND owner = nullptr, LPARAM param = 0) {
    return DialogBoxParamA(nullptr, MAKEINTRESOURCEA(2003), owner, RecordingProc, param);
  }

  // Runs steps in the open dialog; Cancel ends it afterwards.
  void Run(const DialogSteps& steps) {
    // Capturing steps by reference works because Open, below, returns only after the dialog has
    // ended. The view maker stays installed until TearDown, so another dialog after Run needs its
    // own OnShow first.
    OnShow([&](HWND dialog) {
      steps(dialog);
      // Posted rather than sent, so the modal loop handles it after Show has returned. It is also
      // queued when an ASSERT leaves steps early, because that only returns from the inner lambda.
      PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    Open();
  }
};

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// A visible popup, so its position is in screen coordinates; the owner test adds its left edge,
// 100, to the dialog's own offset.
HWND MakeOwner() {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = PlainProc;
  windowClass.lpszClassName = "Owner";
  RegisterClassA(&windowClass);
  return CreateWindowExA(0, "Owner", "owner", WS_POPUP | WS_VISIBLE, 100, 50, 300, 200, nullptr, nullptr,
                         nullptr, nullptr);
}

// The rectangle is relative to the dialog's client area. It stays all zero if the control can't be
// described, and the failed expectation then tells why.
RECT RectOf(HWND control) {
  emu::ControlDescription description{};
  EXPECT_TRUE(emu::DescribeControl(control, &description));
  return description.rect;
}

// RECT has no comparison of its own; a vector can be compared and printed by the test library.
std::vector<LONG> Corners(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

// A horizontal dialog unit is a quarter of the base width, a vertical one an eighth of the base
// height. The label's expected corners fit y = 17 and height 12: with base height 13 the top is
// 27.6, rounded to 28, and the height 19.5, rounded to 20, so the bottom is 48. Scaling the bottom
// edge itself, 29 units, would give 47, so sizes are rounded apart from positions.
TEST_F(DialogManager, LaysOutTheTemplateInDialogUnitsOfItsFont) {
  const struct {
    emu::FontMetrics font;
    std::vector<LONG> client, ok, vertices;
  } cases[] = {
      // base units 6 x 13: the platform's 8-point dialog font
      {emu::StandardFontMetrics(8), {51, 52, 482, 270}, {359, 10, 428, 44}, {9, 28, 99, 48}},
      // base units 7 x 16 (364 / 26 = 14, halved)
      {{364, 16}, {60, 64, 562, 332}, {418, 12, 499, 54}, {11, 34, 116, 58}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.font.height);
    OnShow(
        [&](HWND dialog) {
          EXPECT_EQ(Corners(emu::DialogScreenRect(dialog)), c.client);
          EXPECT_EQ(Corners(RectOf(GetDlgItem(dialog, IDOK))), c.ok);
          // Picked by its place in the list of controls, not by id, so the index must change if a
          // control is put in before it.
          EXPECT_EQ(Corners(RectOf(emu::DialogControls(dialog)[8])), c.vertices);  // the "Vertices" label
          EndDialog(dialog, 0);
        },
        c.font);
    Open();
  }
}

// The steps find seen.initFocus already set, so WM_INITDIALOG comes before the view is shown. The
// parameter 77 arrives as lParam, and 42 travels from EndDialog to the caller.
TEST_F(DialogManager, InitDialogGetsTheParameterAndTheFirstTabStopTakesTheFocus) {
  OnShow([](HWND dialog) {
    EXPECT_EQ(seen.initFocus, GetDlgItem(dialog, IDOK));
    EXPECT_EQ(emu::FocusedControl(dialog), GetDlgItem(dialog, IDOK));
    EXPECT_EQ(emu::DialogControls(dialog).size(), 28u);
    char caption[32] = "";
    GetWindowTextA(dialog, caption, sizeof caption);
    EXPECT_STREQ(caption, "Quellix Setup");
    EndDialog(dialog, 42);
  });
  EXPECT_EQ(Open(nullptr, 77), 42);
  EXPECT_EQ(seen.initParam, 77);
}

TEST_F(DialogManager, TheOwnerIsDisabledWhileTheDialogRunsAndActiveAgainAfterwards) {
  HWND owner = MakeOwner();
  HWND shown = nullptr;
  OnShow([&](HWND dialog) {
    // The handle is kept so that the test can ask after the call whether the window is really
    // gone.
    shown = dialog;
    EXPECT_FALSE(IsWindowEnabled(owner));
    EXPECT_EQ(GetParent(dialog), owner);
    EXPECT_EQ(GetForegroundWindow(), dialog);
    EXPECT_EQ(emu::DialogScreenRect(dialog).left, 100 + 51);  // placed from the owner's corner
    Click(dialog, IDOK);
  });
  EXPECT_EQ(Open(owner), 101);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetForegroundWindow(), owner);
  EXPECT_FALSE(IsWindow(shown));

  // The dialog manager may only undo what it did itself: it enables the owner again only if the
  // owner was enabled when the dialog opened.
  EnableWindow(owner, FALSE);  // an owner disabled before stays so
  OnShow([](HWND dialog) { Click(dialog, IDCANCEL); });
  EXPECT_EQ(Open(owner), 102);
  EXPECT_FALSE(IsWindowEnabled(owner));
}

// Three separate causes give the same result: a template number that doesn't exist, an owner
// handle that is no window, and a view maker that returns no view.
TEST_F(DialogManager, ADialogThatCannotBeMadeReturnsMinusOne) {
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(2004), nullptr, RecordingProc, 0), -1);
  EXPECT_EQ(Open(reinterpret_cast<HWND>(UINT_PTR(54321))), -1);  // an owner that is no window
  emu::SetDialogViewMaker([](const emu::DialogTemplate&) { return std::unique_ptr<emu::DialogView>(); });
  EXPECT_EQ(Open(), -1);
  EXPECT_EQ(seen.initFocus, nullptr);  // the procedure never ran
}

// The virtual clock starts at 1000 and three ticks of 50 ms end the dialog, so 1150 shows that the
// loop moves the clock from one timer to the next and no further.
TEST_F(DialogManager, TimersKeepRunningInTheModalLoop) {
  emu::UseVirtualClock(1000);
  // Static because the timer procedure must convert to a plain function pointer and so can't
  // capture.
  static HWND open = nullptr;
  static int ticks = 0;
  // The initializer runs once per process. Without this line a repeated run would start at 3 and
  // the test for the third tick would never be true.
  ticks = 0;
  OnShow([](HWND dialog) {
    open = dialog;
    SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
      if (++ticks == 3) EndDialog(open, 7);
    });
  });
  EXPECT_EQ(Open(), 7);
  EXPECT_EQ(GetTickCount(), 1150u);
  emu::UseRealClock();
}

// WM_QUIT ends the modal loop without EndDialog, so the result is 0 and not the exit code 3. The
// loop has to post the message again, or the loop outside would never learn of it; PumpMessages
// returns false when it meets it.
TEST_F(DialogManager, AQuitMessageEndsTheDialogAndReachesTheLoopOutside) {
  OnShow([](HWND) { PostQuitMessage(3); });
  EXPECT_EQ(Open(), 0);
  EXPECT_FALSE(emu::PumpMessages());
}

// CheckDlgButton sets one button and nothing else, so 1012 and 1014 are both checked for a while.
// Only a click keeps a group of radio buttons to one choice: the click on 1016 clears both.
TEST_F(DialogManager, CheckBoxesAndRadioButtonsKeepTheirStateAndReportClicks) {
  Run([](HWND dialog) {
    HWND shifted = GetDlgItem(dialog, 1018);
    Click(dialog, 1018);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1018), BST_CHECKED);
    EXPECT_EQ(seen.commands, std::vector<WPARAM>({MAKELONG(1018, BN_CLICKED)}));
    EXPECT_EQ(emu::FocusedControl(dialog), shifted);  // a click gives the focus
    Click(dialog, 1018);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1018), BST_UNCHECKED);

    CheckDlgButton(dialog, 1012, 2);  // a two-state button knows only checked
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1012), BST_CHECKED);
    CheckDlgButton(dialog, 1014, BST_CHECKED);  // setting one leaves the others
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1012), BST_CHECKED);
    CheckDlgButton(dialog, 1018, BST_CHECKED);
    Click(dialog, 1016);  // clicking one unchecks the other radio buttons of its group
    for (int id : {1012, 1013, 1014, 1017}) EXPECT_EQ(IsDlgButtonChecked(dialog, id), BST_UNCHECKED) << id;
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1016), BST_CHECKED);
    // The check box 1018 belongs to the same group, but clicking a radio button must leave it
    // alone.
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1018), BST_CHECKED);

    CheckDlgButton(dialog, IDOK, BST_CHECKED);  // push buttons have no check
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDOK), BST_UNCHECKED);
    // Emptied so that the last expectation covers the click on the disabled button alone.
    seen.commands.clear();
    EnableWindow(GetDlgItem(dialog, 109), FALSE);
    Click(dialog, 109);  // a disabled button does nothing
    EXPECT_TRUE(seen.commands.empty());
  });
}

// The tab stops run OK, Cancel, 109, 108, 1018 and round to OK. Each walk starts where the one
// before left the focus, so the order of the three walks matters. With 109 disabled, going back
// from 108 reaches Cancel directly.
TEST_F(DialogManager, TabWalksTheEnabledTabStopsInTemplateOrder) {
  Run([](HWND dialog) {
    auto walk = [&](int steps, bool backwards) {
      std::vector<int> ids;
      // Press knows only Alt, so Shift is held by a key event of its own around the whole walk.
      if (backwards) emu::InjectKeyEvent(VK_SHIFT, true, false, dialog);
      for (int i = 0; i < steps; ++i) {
        Press(dialog, VK_TAB);
        ids.push_back(ControlId(emu::FocusedControl(dialog)));
      }
      if (backwards) emu::InjectKeyEvent(VK_SHIFT, false, false, dialog);
      // The release of Shift must be handled before the walk returns, or the next one could still
      // run backwards.
      emu::PumpMessages();
      return ids;
    };
    EXPECT_EQ(walk(5, false), std::vector<int>({IDCANCEL, 109, 108, 1018, IDOK}));
    EXPECT_EQ(walk(2, true), std::vector<int>({1018, 108}));
    EnableWindow(GetDlgItem(dialog, 109), FALSE);
    EXPECT_EQ(walk(3, true), std::vector<int>({IDCANCEL, IDOK, 1018}));
  });
}

// A focused push button takes Enter for itself; from any other control it goes to the default
// button, OK. Three Tabs from OK pass Cancel and 109 and stop at the check box 108, hence 101.
// Escape stands for Cancel wherever the focus is.
TEST_F(DialogManager, EnterPressesTheDefaultButtonOrTheFocusedPushButton) {
  const struct {
    const char* name;
    std::vector<UINT> keysBefore;
    INT_PTR result;
  } cases[] = {
      {"focus on OK", {}, 101},
      {"focus on Cancel", {VK_TAB}, 102},
      {"focus on a check box", {VK_TAB, VK_TAB, VK_TAB}, 101},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OnShow([&](HWND dialog) {
      for (UINT key : c.keysBefore) Press(dialog, key);
      Press(dialog, VK_RETURN);
    });
    EXPECT_EQ(Open(), c.result);
  }
  OnShow([](HWND dialog) { Press(dialog, VK_ESCAPE); });
  EXPECT_EQ(Open(), 102);
}

TEST_F(DialogManager, SpaceClicksTheFocusedButtonAndALetterTheButtonItMarks) {
  Run([](HWND dialog) {
    // TRUE as lParam says that wParam is a control's handle and not a direction. This moves the
    // focus without a click, so the check box is still unchecked when Space arrives.
    SendMessageA(dialog, emu::WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, 1018)), TRUE);
    Press(dialog, VK_SPACE);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1018), BST_CHECKED);
    Press(dialog, 'P', true);  // "&Password Protected"
    EXPECT_EQ(IsDlgButtonChecked(dialog, 108), BST_CHECKED);
    EXPECT_EQ(emu::FocusedControl(dialog), GetDlgItem(dialog, 108));
    // This works without Alt because the focus is on a check box, which doesn't take characters as
    // input.
    Press(dialog, 'S');  // "&Set Password...", without Alt as well
    EXPECT_EQ(seen.commands.back(), WPARAM(MAKELONG(109, BN_CLICKED)));
    seen.commands.clear();
    Press(dialog, 'Q', true);  // marks nothing
    EXPECT_TRUE(seen.commands.empty());
  });
}

// Up returns from 1013 to 1012, the first of the group, so Left has to wrap round to the last,
// 1018. Arrows check a button they reach only if it is a radio button.
TEST_F(DialogManager, ArrowsWalkTheGroupAndCheckTheRadioButtonsTheyReach) {
  Run([](HWND dialog) {
    Click(dialog, 1012);
    Press(dialog, VK_DOWN);
    EXPECT_EQ(emu::FocusedControl(dialog), GetDlgItem(dialog, 1013));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1013), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1012), BST_UNCHECKED);
    Press(dialog, VK_UP);
    Press(dialog, VK_LEFT);  // round to the group's end: "Shifted", a check box, is not checked
    EXPECT_EQ(emu::FocusedControl(dialog), GetDlgItem(dialog, 1018));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1018), BST_UNCHECKED);
  });
}

// One key press gives two requests: the scroll code when the key goes down, then SB_ENDSCROLL when
// it is let go. Up and Down act as Left and Right, since the bar is horizontal.
TEST_F(DialogManager, AFocusedScrollBarTurnsKeysIntoScrollRequests) {
  const struct {
    UINT key;
    WORD code;
  } cases[] = {{VK_LEFT, SB_LINELEFT},  {VK_UP, SB_LINELEFT},    {VK_RIGHT, SB_LINERIGHT},
               {VK_DOWN, SB_LINERIGHT}, {VK_PRIOR, SB_PAGELEFT}, {VK_NEXT, SB_PAGERIGHT},
               {VK_HOME, SB_LEFT},      {VK_END, SB_RIGHT}};
  Run([&](HWND dialog) {
    HWND bar = GetDlgItem(dialog, 1011);
    PostMessageA(dialog, emu::WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(bar), TRUE);
    emu::PumpMessages();
    ASSERT_EQ(emu::FocusedControl(dialog), bar);
    for (const auto& c : cases) {
      seen.scrolls.clear();
      Press(dialog, c.key);
      EXPECT_EQ(seen.scrolls, std::vector<WPARAM>({c.code, SB_ENDSCROLL})) << c.key;
      // Only scrolls is emptied between the keys, so the newest entry is the one that belongs to
      // this key.
      EXPECT_EQ(seen.scrollBars.back(), reinterpret_cast<LPARAM>(bar));
    }
  });
}

// A failed reading gives 0, just as the text "0" does, so only the flag tells them apart. The
// limits depend on the sign: 4294967295 is the largest unsigned value, while 2147483648 is one too
// many for a signed one and -2147483648 still fits.
TEST(DialogItems, NumbersAreReadAsThePlatformReadsThem) {
  const struct {
    const char* text;
    BOOL isSigned;
    BOOL translated;
    UINT value;
  } cases[] = {
      {"42", FALSE, TRUE, 42},
      {"  7", FALSE, TRUE, 7},
      {"-5", TRUE, TRUE, UINT(-5)},
      {"-5", FALSE, FALSE, 0},
      {"12a", FALSE, FALSE, 0},
      {"", FALSE, FALSE, 0},
      {"4294967295", FALSE, TRUE, UINT_MAX},
      {"4294967296", FALSE, FALSE, 0},
      {"2147483648", TRUE, FALSE, 0},
      {"-2147483648", TRUE, TRUE, 0x80000000u},
  };
  // This test has no fixture, so it resets the world and removes the view maker itself.
  emu::ResetWorld();
  emu::SetDialogViewMaker([&](const emu::DialogTemplate&) -> std::unique_ptr<emu::DialogView> {
    return std::make_unique<ScriptedView>(
        [&](HWND dialog) {
          for (const auto& c : cases) {
            SetWindowTextA(GetDlgItem(dialog, 104), c.text);
            // Neither TRUE nor FALSE, so the comparison below also shows that the call wrote the
            // flag.
            BOOL translated = 2;
            EXPECT_EQ(GetDlgItemInt(dialog, 104, &translated, c.isSigned), c.value) << c.text;
            EXPECT_EQ(translated, c.translated) << c.text;
          }
          EXPECT_TRUE(SetDlgItemInt(dialog, 104, UINT(-5), TRUE));
          EXPECT_EQ(ItemText(dialog, 104), "-5");
          // The same 32 bits read without a sign: 4294967296 - 5 = 4294967291.
          EXPECT_TRUE(SetDlgItemInt(dialog, 104, UINT(-5), FALSE));
          EXPECT_EQ(ItemText(dialog, 104), "4294967291");
          EXPECT_FALSE(SetDlgItemInt(dialog, 4711, 1, FALSE));
          BOOL translated = 2;
          EXPECT_EQ(GetDlgItemInt(dialog, 4711, &translated, FALSE), 0u);
          EXPECT_FALSE(translated);
          EndDialog(dialog, 0);
        },
        emu::StandardFontMetrics(8));
  });
  DialogBoxParamA(nullptr, MAKEINTRESOURCEA(2003), nullptr, nullptr, 0);
  // The maker holds a reference to the local cases, so it must not outlast this test.
  emu::SetDialogViewMaker(nullptr);
}

// SetScrollPos returns the position before the call and limits the new one to the range: 150 in
// the range 2 to 99 returns 2 and leaves 99. A new range moves the position too, from 0 up to 2
// and later from 99 down to 3. A range wider than an int can count, such as INT_MIN to INT_MAX, is
// refused.
TEST_F(DialogManager, AScrollBarKeepsItsPositionInsideItsRange) {
  Run([](HWND dialog) {
    HWND bar = GetDlgItem(dialog, 1010);
    int minimum = -1, maximum = -1;
    EXPECT_TRUE(GetScrollRange(bar, SB_CTL, &minimum, &maximum));
    EXPECT_EQ(std::make_pair(minimum, maximum), std::make_pair(0, 0));  // a control's range starts empty
    EXPECT_EQ(SetScrollPos(bar, SB_CTL, 5, TRUE), 0);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0);
    EXPECT_TRUE(SetScrollRange(bar, SB_CTL, 2, 99, FALSE));
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 2);
    EXPECT_EQ(SetScrollPos(bar, SB_CTL, 150, TRUE), 2);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 99);
    EXPECT_TRUE(SetScrollRange(bar, SB_CTL, 0, 3, FALSE));
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 3);
    EXPECT_FALSE(SetScrollRange(bar, SB_CTL, INT_MIN, INT_MAX, FALSE));
    EXPECT_EQ(GetScrollPos(bar, 0), 0);  // only the control's own bar
    EXPECT_FALSE(GetScrollRange(GetDlgItem(dialog, IDOK), SB_CTL, &minimum, &maximum));
    EXPECT_EQ(SetScrollPos(GetDlgItem(dialog, IDOK), SB_CTL, 1, TRUE), 0);
  });
}

// A view must hear of every change that it would have to show.
class RecordingView : public ScriptedView {
 public:
  using ScriptedView::ScriptedView;
  void ControlChanged(HWND control) override { changed.push_back(ControlId(control)); }
  void FocusChanged(HWND control) override { focused.push_back(ControlId(control)); }
  // Static because the dialog manager owns the view and the test never gets hold of it. They
  // outlive the dialog, so the test empties them first.
  static inline std::vector<int> changed, focused;
};

TEST_F(DialogManager, TheViewHearsOfEveryChangeItMustShow) {
  RecordingView::changed.clear();
  RecordingView::focused.clear();
  emu::SetDialogViewMaker([](const emu::DialogTemplate&) -> std::unique_ptr<emu::DialogView> {
    return std::make_unique<RecordingView>(
        [](HWND dialog) {
          // Compares and then empties the list, so each call covers only the changes since the one
          // before.
          auto heard = [](std::vector<int> ids) {
            std::vector<int> got = RecordingView::changed;
            RecordingView::changed.clear();
            return got == ids;
          };
          // The first focus is reported before Show runs.
          EXPECT_EQ(RecordingView::focused, std::vector<int>({IDOK}));
          SetScrollRange(GetDlgItem(dialog, 1011), SB_CTL, 1, 10, FALSE);
          SetScrollPos(GetDlgItem(dialog, 1011), SB_CTL, 4, TRUE);
          SetDlgItemInt(dialog, 1006, 4, FALSE);
          // One report per call: the range and the position of 1011 each count, then the new text
          // of 1006.
          EXPECT_TRUE(heard({1011, 1011, 1006}));
          Click(dialog, 1013);  // the radio buttons of its group, then itself
          EXPECT_TRUE(heard({1012, 1014, 1016, 1017, 1013}));
          EnableWindow(GetDlgItem(dialog, 109), FALSE);
          EXPECT_TRUE(heard({109}));
          Press(dialog, VK_TAB);
          // This list is never emptied during the dialog, so it holds the whole path: OK at the
          // start, 1013 by the click, 1018 by Tab.
          EXPECT_EQ(RecordingView::focused, std::vector<int>({IDOK, 1013, 1018}));
          EndDialog(dialog, 0);
        },
        emu::StandardFontMetrics(8));
  });
  Open();
}

}  // namespace
