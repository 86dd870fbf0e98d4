/*
 * Shows the stored settings in a modal dialog and saves them on OK. Opening it loads the settings
 * from the profile file into the globals and from there into the controls. While it is open the
 * scroll bars themselves hold the edited numbers, and the display boxes only mirror them. OK reads
 * the controls back into the globals and writes the file; Cancel closes the dialog without
 * touching either.
 */
#include "settings/setup_dialog.h"

#include <cstdint>
#include <iterator>

#include "host/instance.h"
#include "host/password_gate.h"
#include "settings/settings_store.h"

using namespace win;

namespace {

constexpr WORD kSetupDialogTemplate = 2003;

// Ties a scroll bar to the box that shows its number, both by control id, with the range the user
// can choose from.
struct ScrollSetting {
  int scrollBar;
  int displayBox;
  int minimum;
  int maximum;
};

// Vertices, Change, Speed, Type and Tweak, in the order they are set up and
// refreshed.
constexpr ScrollSetting scrollSettings[] = {
    {1010, 104, 2, 99}, {1007, 102, 1, 50}, {1008, 103, 1, 30}, {1009, 1005, 0, 3}, {1011, 1006, 1, 1000},
};
constexpr int kSettingCount = int(std::size(scrollSettings));

struct EffectButton {
  int button;
  std::uint16_t effect;
};

// The order in which they are set and read: the last checked one decides.
constexpr EffectButton effectButtons[] = {{1012, 0}, {1013, 1}, {1016, 2}, {1017, 3}, {1014, 4}};
// Stored when no effect button is checked.
constexpr std::uint16_t kDefaultEffect = 4;

constexpr int kShiftedBox = 1018;
constexpr int kPasswordBox = 108;
constexpr int kSetPasswordButton = 109;

// The range is set before the position, because a position is held to the range in force at that
// moment. The box gets the value as read: with Vertices at 150 the bar stands at 99 while the box
// shows 150 until the first scroll.
void ShowScrollSetting(HWND dialog, const ScrollSetting& setting, std::int32_t value) {
  HWND scrollBar = GetDlgItem(dialog, setting.scrollBar);
  SetScrollRange(scrollBar, SB_CTL, setting.minimum, setting.maximum, FALSE);
  SetScrollPos(scrollBar, SB_CTL, value, TRUE);
  SetDlgItemInt(dialog, setting.displayBox, UINT(value), FALSE);
}

INT_PTR InitializeSetupDialog(HWND dialog) {
  // The strings come first, since ReadSettings takes its file, section and password key from them.
  LoadSettingStrings();
  ReadSettings();
  // Matched to scrollSettings by index, so both lists must keep the same order, as must the
  // positions in StoreSetupDialog.
  const std::int32_t values[kSettingCount] = {saverSettings.Vertices, saverSettings.Change,
                                              saverSettings.Speed, saverSettings.Type, Tweak};
  for (int i = 0; i < kSettingCount; ++i) ShowScrollSetting(dialog, scrollSettings[i], values[i]);
  // An Effect beyond 4 checks none of the buttons.
  for (const EffectButton& row : effectButtons)
    SendMessageA(GetDlgItem(dialog, row.button), BM_SETCHECK,
                 Effect == row.effect ? BST_CHECKED : BST_UNCHECKED, 0);
  SendMessageA(GetDlgItem(dialog, kShiftedBox), BM_SETCHECK, WPARAM(Shifted), 0);
  SendMessageA(GetDlgItem(dialog, kPasswordBox), BM_SETCHECK, WPARAM(PWProtected), 0);
  EnableWindow(GetDlgItem(dialog, kSetPasswordButton), PWProtected != 0);
  return TRUE;
}

void RefreshDisplayBoxes(HWND dialog) {
  for (const ScrollSetting& setting : scrollSettings)
    SetDlgItemInt(dialog, setting.displayBox,
                  UINT(GetScrollPos(GetDlgItem(dialog, setting.scrollBar), SB_CTL)), FALSE);
}

// A page is one step, the same as a line; a dragged thumb counts only when
// it is let go.
INT_PTR ScrollSetupDialog(HWND dialog, WPARAM request, HWND scrollBar) {
  // The current position comes from the bar, so there is no separate copy to keep in step.
  // Requests without a case, such as SB_THUMBTRACK during a drag, leave it unchanged.
  int position = GetScrollPos(scrollBar, SB_CTL);
  int minimum = 0, maximum = 0;
  GetScrollRange(scrollBar, SB_CTL, &minimum, &maximum);
  switch (LOWORD(request)) {
    case SB_LINELEFT:
    case SB_PAGELEFT:
      position -= 1;
      break;
    case SB_LINERIGHT:
    case SB_PAGERIGHT:
      position += 1;
      break;
    case SB_THUMBPOSITION:
      // The high word carries 16 bits, enough for the largest maximum, 1000.
      position = HIWORD(request);
      break;
    case SB_LEFT:
      position = minimum;
      break;
    case SB_RIGHT:
      position = maximum;
      break;
    default:
      break;
  }
  // Stops the single steps at the ends: a step right from 99 vertices gives 100 and is brought
  // back to 99.
  if (position < minimum) position = minimum;
  if (position > maximum) position = maximum;
  SetScrollPos(scrollBar, SB_CTL, position, TRUE);
  RefreshDisplayBoxes(dialog);
  return FALSE;
}

// Every control is read into the globals before the first write to the file. The bars cannot leave
// their ranges, so an out-of-range number from the file is replaced by the nearest limit once the
// user confirms.
void StoreSetupDialog(HWND dialog) {
  int positions[kSettingCount];
  for (int i = 0; i < kSettingCount; ++i)
    positions[i] = GetScrollPos(GetDlgItem(dialog, scrollSettings[i].scrollBar), SB_CTL);
  saverSettings.Vertices = positions[0];
  saverSettings.Change = positions[1];
  saverSettings.Speed = positions[2];
  saverSettings.Type = positions[3];
  Tweak = std::uint16_t(positions[4]);
  PWProtected = std::int32_t(IsDlgButtonChecked(dialog, kPasswordBox));
  Shifted = std::int32_t(IsDlgButtonChecked(dialog, kShiftedBox));
  Effect = kDefaultEffect;
  // There is no break, so a later checked button overrides an earlier one.
  for (const EffectButton& row : effectButtons)
    if (IsDlgButtonChecked(dialog, row.button)) Effect = row.effect;

  WriteSetting(profileSection, "Vertices", saverSettings.Vertices);
  WriteSetting(profileSection, "Change", saverSettings.Change);
  WriteSetting(profileSection, "Speed", saverSettings.Speed);
  WriteSetting(profileSection, "Type", saverSettings.Type);
  WriteSetting(profileSection, "Effect", Effect);
  WriteSetting(profileSection, "Tweak", Tweak);
  // The key's name comes from the string table, the same buffer that ReadSettings uses.
  WriteSetting(profileSection, pwProtectedKey, PWProtected);
  WriteSetting(profileSection, "Shifted", Shifted);
}

// The whole wParam is compared: only BN_CLICKED (0) in the high word counts.
// "Set Password..." opens the system's change-password dialog over this one.
INT_PTR CommandSetupDialog(HWND dialog, WPARAM command) {
  // A notification with a nonzero high word matches no case and returns FALSE, which leaves it to
  // the dialog manager.
  switch (command) {
    case kSetPasswordButton:
      CallPasswordChange(dialog);
      return TRUE;
    case IDOK:
      StoreSetupDialog(dialog);
      EndDialog(dialog, 1);
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, 0);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

int ShowSetupDialog(HWND owner) {
  if (!PrepareSetupDialog(instanceHandle)) return 0;
  // Blocks until EndDialog is called; the number given there, 1 or 0, is the result here.
  return int(
      DialogBoxParamA(instanceHandle, MAKEINTRESOURCEA(kSetupDialogTemplate), owner, SetupDialogProc, 0));
}

BOOL PrepareSetupDialog(HINSTANCE) { return TRUE; }

// TRUE tells the dialog manager that the message was dealt with, FALSE that its default handling
// should follow. On WM_INITDIALOG, TRUE also lets it set the initial focus.
INT_PTR CALLBACK SetupDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return InitializeSetupDialog(dialog);
    case WM_HSCROLL:
      return ScrollSetupDialog(dialog, wParam, reinterpret_cast<HWND>(lParam));
    case WM_COMMAND:
      return CommandSetupDialog(dialog, wParam);
    default:
      return FALSE;
  }
}
