// Modal dialogs from the program's templates: DialogBoxParamA builds the
// dialog window and its controls, runs the modal loop with the owner disabled
// and returns what EndDialog gave.
#include "platform/emu/dialog/dialog_manager.h"

#include <map>

#include "platform/emu/dialog/controls.h"
#include "platform/emu/dialog/dialog_units.h"
#include "platform/emu/user/display.h"
#include "platform/emu/user/foreground.h"
#include "platform/emu/user/message_loop.h"
#include "platform/emu/user/painting.h"
#include "platform/emu/user/window_table.h"

namespace emu {
namespace {

constexpr const char* kDialogClass = "#32770";

// Keyed by window id. A map keeps its elements in place, so a pointer to one dialog's record
// survives when a nested dialog adds or erases its own.
std::map<std::uint32_t, DialogRecord> dialogs;
// Empty until SetDialogViewMaker is called; records then have no view, which is why each use of
// record.view is guarded.
DialogViewMaker viewMaker;

// What the platform's dialog procedure does with a message that the dialog's
// own procedure leaves to it.
win::LRESULT DefaultDialogMessage(win::HWND dialog, win::UINT message, win::WPARAM wParam,
                                  win::LPARAM lParam) {
  switch (message) {
    case win::WM_CLOSE:
      // Closing is just a Cancel command: the dialog stays open unless its procedure answers with
      // EndDialog, and a disabled Cancel button blocks it.
      PressButton(dialog, win::IDCANCEL);
      return 0;
    case win::WM_KEYDOWN:
    case win::WM_SYSKEYDOWN:
    case win::WM_KEYUP:
      HandleDialogKey(dialog, message, wParam);
      return 0;
    case WM_NEXTDLGCTL:
      if (lParam) SetDialogFocus(dialog, reinterpret_cast<win::HWND>(wParam));
      return 0;
    default:
      return win::DefWindowProcA(dialog, message, wParam, lParam);
  }
}

// The record made for the dialog arrives with WM_NCCREATE; the dialog's
// procedure sees the messages from WM_INITDIALOG on.
win::LRESULT CALLBACK DialogWindowProc(win::HWND dialog, win::UINT message, win::WPARAM wParam,
                                       win::LPARAM lParam) {
  if (message == win::WM_NCCREATE) {
    auto* record =
        static_cast<DialogRecord*>(reinterpret_cast<const win::CREATESTRUCTA*>(lParam)->lpCreateParams);
    // The record is moved out of DialogBoxParamA's local variable, which must not be read
    // afterwards. From here on FindDialogRecord finds the dialog.
    dialogs[ToId(dialog)] = std::move(*record);
    return win::DefWindowProcA(dialog, message, wParam, lParam);
  }
  DialogRecord* record = FindDialogRecord(dialog);
  if (record && record->proc && message != win::WM_CREATE) {
    // A nonzero answer stops the default handling and becomes the message's result; this is how
    // InitializeDialog sees the answer to WM_INITDIALOG.
    if (win::INT_PTR handled = record->proc(dialog, message, wParam, lParam)) return handled;
  }
  return DefaultDialogMessage(dialog, message, wParam, lParam);
}

void RegisterDialogClass() {
  if (FindClass(kDialogClass)) return;
  win::WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = DialogWindowProc;
  windowClass.lpszClassName = kDialogClass;
  win::RegisterClassA(&windowClass);
  MarkDialogClass(kDialogClass);  // the view shows its windows: they get no native window
}

// Where the owner's client area begins on the screen: a template places the
// dialog from there (from the screen's corner without owner).
win::POINT OwnerOrigin(win::HWND owner) {
  // Stays all zero when there is no owner, which gives the screen's corner.
  win::RECT area{};
  if (const Window* window = FindWindowRecord(owner))
    area = ScreenRectOf(*window);
  else if (owner)
    CurrentDisplay().ForeignWindowRect(ToId(owner), &area);
  return {area.left, area.top};
}

win::HWND CreateDialogWindow(const DialogTemplate& form, const BaseUnits& units, win::HINSTANCE instance,
                             win::HWND owner, DialogRecord* record) {
  win::RECT rect = ToPixels(units, form.x, form.y, form.cx, form.cy);
  win::POINT origin = OwnerOrigin(owner);
  // WS_VISIBLE is held back so that the window does not appear before its controls exist and
  // WM_INITDIALOG has run; ShowAndRun looks at the template's style again. The record travels as
  // the creation parameter that WM_NCCREATE reads.
  return win::CreateWindowExA(0, kDialogClass, form.caption, form.style & ~win::WS_VISIBLE,
                              origin.x + rect.left, origin.y + rect.top, rect.right - rect.left,
                              rect.bottom - rect.top, owner, nullptr, instance, record);
}

bool CreateControls(win::HWND dialog, const DialogTemplate& form, const BaseUnits& units,
                    win::HINSTANCE instance) {
  for (const DialogControl& control : form.controls) {
    win::RECT rect = ToPixels(units, control.x, control.y, control.cx, control.cy);
    // For a child window the menu parameter carries the control's number. The first failure stops
    // the loop, and the caller then closes the half-built dialog.
    if (!win::CreateWindowExA(0, control.className, control.text, control.style, rect.left, rect.top,
                              rect.right - rect.left, rect.bottom - rect.top, dialog,
                              reinterpret_cast<win::HMENU>(win::INT_PTR(control.id)), instance, nullptr))
      return false;
  }
  return true;
}

win::HWND FirstTabStop(win::HWND dialog) {
  for (win::HWND control : DialogControls(dialog))
    if ((FindWindowRecord(control)->style & win::WS_TABSTOP) && CanTakeFocus(control)) return control;
  return nullptr;
}

// WM_INITDIALOG answered TRUE gives the focus to the first tab stop.
void InitializeDialog(win::HWND dialog, win::LPARAM initParam) {
  win::HWND first = FirstTabStop(dialog);
  // The message is sent even without a tab stop. When the procedure answers FALSE, a focus that it
  // set itself is left alone.
  if (win::SendMessageA(dialog, win::WM_INITDIALOG, reinterpret_cast<win::WPARAM>(first), initParam) && first)
    SetDialogFocus(dialog, first);
}

// Looks the dialog up by id each time, because a handler may have ended it or destroyed its window
// since the last check.
bool Running(std::uint32_t id) {
  const DialogRecord* record = FindDialogRecord(ToHandle(id));
  return record && !record->ended && FindWindowRecord(id);
}

// Runs until the dialog ends. A quit message ends it too and is posted again
// for the loop outside; so does a wait that nothing could ever end.
void RunModalLoop(std::uint32_t id) {
  win::MSG msg{};
  // EndDialog merely sets a flag, so the message that called it is finished before the loop stops.
  while (Running(id)) {
    if (!RetrieveMessage({}, true, &msg)) {
      if (!WaitForMessages({})) return;
      continue;
    }
    if (msg.message == win::WM_QUIT) {
      // The dialog has no result yet in this case, so DialogBoxParamA returns the record's initial
      // 0.
      win::PostQuitMessage(int(msg.wParam));
      return;
    }
    win::TranslateMessage(&msg);
    win::DispatchMessageA(&msg);
  }
}

void DisableOwner(DialogRecord& record) {
  if (!record.owner) return;
  // Remembered so that an owner that was already disabled is not enabled when this dialog closes.
  record.ownerWasEnabled = win::IsWindowEnabled(ToHandle(record.owner));
  win::EnableWindow(ToHandle(record.owner), win::FALSE);
}

// The records stay until CloseDialog: this one outlives what its messages do.
void ShowAndRun(std::uint32_t id, const DialogTemplate& form) {
  if (form.style & win::WS_VISIBLE) ShowNewWindow(id);
  DialogRecord& record = *FindDialogRecord(ToHandle(id));
  DisableOwner(record);
  if (record.view) record.view->Show(ToHandle(id));
  RunModalLoop(id);
}

win::INT_PTR CloseDialog(std::uint32_t id) {
  // The record leaves the map before the window is destroyed, so messages sent during destruction
  // no longer reach the dialog's procedure, and the view is gone before the controls are.
  DialogRecord record = std::move(dialogs[id]);
  dialogs.erase(id);
  record.view.reset();
  win::HWND owner = ToHandle(record.owner);
  // The owner must be enabled before the dialog's window goes, since a disabled window cannot take
  // over the activation. If building the controls failed, DisableOwner has not run and the flag is
  // still false.
  if (record.ownerWasEnabled) win::EnableWindow(owner, win::TRUE);
  win::DestroyWindow(ToHandle(id));
  if (FindWindowRecord(owner)) ActivateWindow(record.owner);
  return record.result;
}

}  // namespace

DialogRecord* FindDialogRecord(win::HWND dialog) {
  auto found = dialogs.find(ToId(dialog));
  return found == dialogs.end() ? nullptr : &found->second;
}

win::HWND DialogOfControl(win::HWND control) {
  win::HWND parent = win::GetParent(control);
  return FindControl(control) && FindDialogRecord(parent) ? parent : nullptr;
}

void NotifyControlChanged(win::HWND control) {
  DialogRecord* record = FindDialogRecord(DialogOfControl(control));
  if (record && record->view) record->view->ControlChanged(control);
}

void SetDialogFocus(win::HWND dialog, win::HWND control) {
  DialogRecord* record = FindDialogRecord(dialog);
  // A control of another dialog, or one that is hidden, disabled or a plain text, leaves the focus
  // where it was.
  if (!record || DialogOfControl(control) != dialog || !CanTakeFocus(control)) return;
  record->focus = ToId(control);
  if (record->view) record->view->FocusChanged(control);
}

void PressButton(win::HWND dialog, int id) {
  win::HWND button = win::GetDlgItem(dialog, id);
  // A missing button does not stop the command: Enter and Escape still deliver IDOK and IDCANCEL
  // to a dialog without those buttons, with a null lParam.
  if (button && !win::IsWindowEnabled(button)) return;
  win::SendMessageA(dialog, win::WM_COMMAND, win::MAKELONG(win::WORD(id), win::BN_CLICKED),
                    reinterpret_cast<win::LPARAM>(button));
}

void SetDialogViewMaker(DialogViewMaker maker) { viewMaker = std::move(maker); }

win::RECT DialogScreenRect(win::HWND dialog) {
  const Window* window = FindWindowRecord(dialog);
  return window ? ScreenRectOf(*window) : win::RECT{};
}

std::vector<win::HWND> DialogControls(win::HWND dialog) {
  std::vector<win::HWND> controls;
  for (std::uint32_t child : ChildrenOf(ToId(dialog)))
    if (FindControl(ToHandle(child))) controls.push_back(ToHandle(child));
  return controls;
}

win::HWND FocusedControl(win::HWND dialog) {
  const DialogRecord* record = FindDialogRecord(dialog);
  // The stored id is checked again because the control may have been destroyed since it got the
  // focus.
  return record && FindControl(ToHandle(record->focus)) ? ToHandle(record->focus) : nullptr;
}

}  // namespace emu

namespace win {

INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                               LPARAM initParam) {
  const emu::DialogTemplate* form = emu::FindDialog(instance, templateName);
  if (!form) return -1;
  emu::DialogRecord record;
  record.proc = proc;
  // A maker that returns null ends the call before any window exists.
  if (emu::viewMaker && !(record.view = emu::viewMaker(*form))) return -1;
  emu::FontMetrics font = record.view ? record.view->MeasureFont(form->fontName, form->pointSize)
                                      : emu::StandardFontMetrics(form->pointSize);
  // The units must be known before any window is made, as they size them all. The standard 8-point
  // font gives 6 by 13, so a width of 100 units becomes 150 pixels.
  emu::BaseUnits units = emu::BaseUnitsOf(font);
  // The desktop counts as no owner; otherwise it would be disabled while the dialog runs.
  if (emu::ToId(owner) == emu::kDesktopId) owner = nullptr;
  // An owner without a window record still positions the dialog, but is neither disabled nor
  // activated afterwards.
  if (emu::FindWindowRecord(owner)) record.owner = emu::NativeAncestor(emu::ToId(owner));

  emu::RegisterDialogClass();
  emu::RegisterControlClasses();
  HWND dialog = emu::CreateDialogWindow(*form, units, instance, owner, &record);
  if (!dialog) return -1;
  std::uint32_t id = emu::ToId(dialog);
  if (!emu::CreateControls(dialog, *form, units, instance)) {
    emu::CloseDialog(id);
    return -1;
  }
  emu::InitializeDialog(dialog, initParam);
  // WM_INITDIALOG may already have called EndDialog; the dialog is then not shown, its owner is
  // not disabled, and the result is returned directly.
  if (emu::Running(id)) emu::ShowAndRun(id, *form);
  return emu::CloseDialog(id);
}

BOOL WINAPI EndDialog(HWND dialog, INT_PTR result) {
  emu::DialogRecord* record = emu::FindDialogRecord(dialog);
  if (!record) return FALSE;
  // Destroys nothing: the windows and the record last until CloseDialog, so the calling procedure
  // can go on using them.
  record->ended = true;
  record->result = result;
  return TRUE;
}

}  // namespace win
