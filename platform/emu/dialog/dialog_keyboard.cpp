// The keyboard in a dialog, as the platform's dialog manager handles it: Tab
// walks the tab stops in template order, arrows walk a group (and check an
// automatic radio button they reach), Enter presses the default button,
// Escape cancels, Space clicks the button with the focus, and a letter
// presses the control that it marks with "&".
#include <algorithm>
#include <cctype>

#include "platform/emu/dialog/controls.h"
#include "platform/emu/dialog/dialog_manager.h"
#include "platform/emu/user/input_state.h"
#include "platform/emu/user/window_table.h"

namespace emu {
namespace {

bool IsKind(win::HWND control, ControlKind kind) {
  const ControlState* state = FindControl(control);
  return state && state->kind == kind;
}

bool HasStyle(win::HWND control, win::DWORD style) { return FindWindowRecord(control)->style & style; }

// The next control after from (before it, backwards) that passes, going
// round; from itself comes last. Without from, the walk starts at an end.
template <class Passes>
win::HWND NextOf(std::vector<win::HWND> controls, win::HWND from, bool backwards, Passes passes) {
  if (backwards) std::reverse(controls.begin(), controls.end());
  auto start = std::find(controls.begin(), controls.end(), from);
  std::size_t offset = start == controls.end() ? 0 : std::size_t(start - controls.begin()) + 1;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    win::HWND control = controls[(offset + i) % controls.size()];
    if (passes(control)) return control;
  }
  return nullptr;
}

void MoveByTab(win::HWND dialog, win::HWND focus) {
  SetDialogFocus(dialog, NextOf(DialogControls(dialog), focus, ShiftIsDown(), [](win::HWND control) {
                   return HasStyle(control, win::WS_TABSTOP) && CanTakeFocus(control);
                 }));
}

void MoveInGroup(win::HWND dialog, win::HWND focus, bool backwards) {
  win::HWND next = NextOf(GroupOf(focus), focus, backwards, CanTakeFocus);
  if (!next || next == focus) return;
  SetDialogFocus(dialog, next);
  const ControlState* state = FindControl(next);
  if (state->kind == ControlKind::radioButton && state->automatic) ClickControl(next);
}

// A push button with the focus is the default while it has it.
void PressDefault(win::HWND dialog, win::HWND focus) {
  if (IsKind(focus, ControlKind::pushButton)) return PressButton(dialog, FindControl(focus)->id);
  for (win::HWND control : DialogControls(dialog))
    if (FindControl(control)->defaultButton) return PressButton(dialog, FindControl(control)->id);
  PressButton(dialog, win::IDOK);
}

bool MarkedBy(win::HWND control, char letter) {
  MnemonicText text = SplitMnemonic(FindWindowRecord(control)->title);
  return text.marked >= 0 &&
         std::tolower(static_cast<unsigned char>(text.plain[std::size_t(text.marked)])) == letter;
}

// A text or a frame passes its mnemonic on to the next control that can
// take the focus.
void PressMnemonic(win::HWND dialog, win::HWND focus, char letter) {
  std::vector<win::HWND> controls = DialogControls(dialog);
  win::HWND marked = NextOf(controls, focus, false, [&](win::HWND control) {
    return MarkedBy(control, letter) && IsVisibleAndEnabled(control);
  });
  if (!marked) return;
  if (IsKind(marked, ControlKind::staticText) || IsKind(marked, ControlKind::groupBox)) {
    auto after = std::find(controls.begin(), controls.end(), marked);
    auto next = std::find_if(after, controls.end(), CanTakeFocus);
    if (next != controls.end()) SetDialogFocus(dialog, *next);
    return;
  }
  ClickControl(marked);
}

bool IsArrow(win::WPARAM key) {
  return key == win::VK_LEFT || key == win::VK_RIGHT || key == win::VK_UP || key == win::VK_DOWN;
}

char LetterOf(win::WPARAM key) {
  bool letter = key >= 'A' && key <= 'Z', digit = key >= '0' && key <= '9';
  return letter ? char(key - 'A' + 'a') : digit ? char(key) : 0;
}

void KeyDown(win::HWND dialog, DialogRecord& record, win::HWND focus, win::WPARAM key, bool alt) {
  if (key == win::VK_TAB && !alt) return MoveByTab(dialog, focus);
  if (key == win::VK_RETURN) return PressDefault(dialog, focus);
  if (key == win::VK_ESCAPE) return PressButton(dialog, win::IDCANCEL);
  if (key == win::VK_SPACE) {
    record.spaceDownOn = focus && !IsKind(focus, ControlKind::scrollBar) ? ToId(focus) : 0;
    return;
  }
  if (IsKind(focus, ControlKind::scrollBar) && !alt) {
    win::SendMessageA(focus, win::WM_KEYDOWN, key, 0);
    return;
  }
  if (IsArrow(key) && focus) return MoveInGroup(dialog, focus, key == win::VK_LEFT || key == win::VK_UP);
  if (char letter = LetterOf(key)) PressMnemonic(dialog, focus, letter);
}

}  // namespace

void HandleDialogKey(win::HWND dialog, win::UINT message, win::WPARAM key) {
  DialogRecord* record = FindDialogRecord(dialog);
  if (!record) return;
  win::HWND focus = FocusedControl(dialog);
  if (message != win::WM_KEYUP) return KeyDown(dialog, *record, focus, key, message == win::WM_SYSKEYDOWN);
  if (key != win::VK_SPACE || !focus || record->spaceDownOn != ToId(focus)) return;
  record->spaceDownOn = 0;
  ClickControl(focus);
}

}  // namespace emu
