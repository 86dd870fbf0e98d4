// The platform's control classes as dialogs use them: "BUTTON" (push buttons,
// automatic check boxes and radio buttons, group boxes), "STATIC", "EDIT"
// and "SCROLLBAR". Each control is a child window; its state beyond the
// window's own text, style and enabled flag is kept here.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/emu/dialog/dialog_view.h"
#include "platform/win32.h"

namespace emu {

struct ControlState {
  ControlKind kind = ControlKind::staticText;
  int id = 0;
  bool automatic = false;      // an automatic check box or radio button
  bool defaultButton = false;  // BS_DEFPUSHBUTTON
  win::UINT check = win::BST_UNCHECKED;
  int scrollMin = 0, scrollMax = 0, scrollPos = 0;  // a control's range starts empty
};

// Registers the classes unless they are (again, after a reset of the world).
void RegisterControlClasses();

// The state of a control window; null for any other window.
ControlState* FindControl(win::HWND control);

// Visible by its own style (the dialog may not be shown yet) and enabled.
bool IsVisibleAndEnabled(win::HWND control);

// Whether the user can give the control the focus: one that is visible and
// enabled, and not a text or a frame.
bool CanTakeFocus(win::HWND control);

// A click as the user makes it: the focus, the check state of an automatic
// button (a radio button unchecks the others of its group), then BN_CLICKED
// to the parent. Nothing for a disabled control.
void ClickControl(win::HWND control);

// The controls of the group that holds control, in template order: a group
// starts at a control with WS_GROUP and runs up to the next one.
std::vector<win::HWND> GroupOf(win::HWND control);

}  // namespace emu
