// The modal dialogs that are open, for the dialog manager's own files.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/emu/dialog/dialog_view.h"
#include "platform/win32.h"

namespace emu {

struct DialogRecord {
  win::DLGPROC proc = nullptr;
  std::unique_ptr<DialogView> view;
  std::uint32_t owner = 0;  // ours; disabled while the dialog runs
  bool ownerWasEnabled = false;
  bool ended = false;
  win::INT_PTR result = 0;
  std::uint32_t focus = 0;        // the control with the keyboard focus
  std::uint32_t spaceDownOn = 0;  // the button that Space went down on
};

// The dialog of a dialog window; null for any other window.
DialogRecord* FindDialogRecord(win::HWND dialog);

// The dialog that a control belongs to, or null.
win::HWND DialogOfControl(win::HWND control);

// Tells the dialog's view that a control's state changed.
void NotifyControlChanged(win::HWND control);

// Moves the keyboard focus to a control of the dialog that can take it.
void SetDialogFocus(win::HWND dialog, win::HWND control);

// WM_COMMAND with BN_CLICKED from the dialog's button number id, unless that
// button is disabled (a number without button is sent all the same).
void PressButton(win::HWND dialog, int id);

// The dialog's own handling of keys that reach it: Tab, Enter, Escape,
// arrows, Space and mnemonics; other keys go to the control with the focus.
void HandleDialogKey(win::HWND dialog, win::UINT message, win::WPARAM key);

}  // namespace emu
