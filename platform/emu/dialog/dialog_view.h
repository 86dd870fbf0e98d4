// What a dialog view sees of a modal dialog and how it talks back. The dialog
// manager keeps the dialog and its controls as windows of the platform, with
// their state (texts, check states, scroll ranges and positions, enabled
// flags, focus); a view shows them (GTK on a desktop, none in headless mode)
// and reports what the user does as the platform's own input: keys through
// ReportKey, and the messages that the platform's controls would send, posted.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/emu/user/resources.h"
#include "platform/win32.h"

namespace emu {

// The private message that moves the focus: wParam the control, lParam TRUE.
constexpr win::UINT WM_NEXTDLGCTL = 0x0028;

// What the platform measures of a dialog's font to size its dialog units.
struct FontMetrics {
  int alphabetWidth;  // width of "A".."Z" and "a".."z" in one line, in pixels
  int height;         // the character cell's height, in pixels
};

enum class ControlKind { pushButton, checkBox, radioButton, groupBox, staticText, editBox, scrollBar };

struct ControlDescription {
  ControlKind kind;
  int id;
  std::string text;  // as the template or the dialog set it, "&" marks included
  win::RECT rect;    // in pixels, in the dialog's client area
  win::DWORD style;  // every style bit
  bool enabled;
  bool defaultButton;  // BS_DEFPUSHBUTTON
  win::UINT check;     // check boxes and radio buttons
  int scrollMin, scrollMax, scrollPos;
};

class DialogView {
 public:
  virtual ~DialogView() = default;

  // Pixels of the font that the template names, so that dialog units fit it.
  virtual FontMetrics MeasureFont(const char* face, int pointSize) = 0;

  // The dialog exists, its controls are made and initialised: show it.
  virtual void Show(win::HWND dialog) = 0;

  // Something of DescribeControl changed, or the dialog set it again.
  virtual void ControlChanged(win::HWND control) = 0;
  virtual void FocusChanged(win::HWND control) = 0;  // null: no control has the focus
};

// Makes the view of a dialog about to be created, or null when it cannot be
// shown (no display): the dialog is then not made. No maker: dialogs run
// unseen, driven only through messages (tests).
using DialogViewMaker = std::function<std::unique_ptr<DialogView>(const DialogTemplate&)>;
void SetDialogViewMaker(DialogViewMaker maker);

// The state of one of a dialog's controls; false when it is none.
bool DescribeControl(win::HWND control, ControlDescription* description);

// The dialog's client area on the screen, in pixels.
win::RECT DialogScreenRect(win::HWND dialog);

// The dialog's controls in template order, and the one with the focus.
std::vector<win::HWND> DialogControls(win::HWND dialog);
win::HWND FocusedControl(win::HWND dialog);

// The metrics of the dialog font where no view measures it: those of the
// platform's 8-point dialog font on a 96 dpi screen, scaled by size.
FontMetrics StandardFontMetrics(int pointSize);

// A control text as shown: "&" marks the next character as the mnemonic and
// is not shown; "&&" shows one "&".
struct MnemonicText {
  std::string plain;
  int marked = -1;  // index in plain of the marked character, -1 for none
};
MnemonicText SplitMnemonic(const std::string& text);

}  // namespace emu
