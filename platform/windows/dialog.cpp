// Modal dialogs and their controls in the Windows build: passed to the platform.
#include "platform/windows/native.h"

using native::As;

namespace win {

// Returns only once the dialog has ended, with the value given to EndDialog, or -1 if it could not
// be made. initParam reaches proc as the lParam of WM_INITDIALOG.
INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                               LPARAM initParam) {
  return ::DialogBoxParamA(As<::HINSTANCE>(instance), templateName, As<::HWND>(owner),
                           native::AsProc<::DLGPROC>(proc), initParam);
}
// Only marks the dialog as finished; it goes away after its procedure returns.
BOOL WINAPI EndDialog(HWND dialog, INT_PTR result) { return ::EndDialog(As<::HWND>(dialog), result); }
HWND WINAPI GetDlgItem(HWND dialog, int id) { return As<HWND>(::GetDlgItem(As<::HWND>(dialog), id)); }
BOOL WINAPI SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  return ::SetDlgItemInt(As<::HWND>(dialog), id, value, isSigned);
}
// Returns 0 both for the text 0 and for text that is no number; translated tells them apart. A
// signed value comes back in the UINT, -5 as 0xFFFFFFFB, and needs a cast to int.
UINT WINAPI GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  return ::GetDlgItemInt(As<::HWND>(dialog), id, translated, isSigned);
}
BOOL WINAPI CheckDlgButton(HWND dialog, int id, UINT check) {
  return ::CheckDlgButton(As<::HWND>(dialog), id, check);
}
UINT WINAPI IsDlgButtonChecked(HWND dialog, int id) { return ::IsDlgButtonChecked(As<::HWND>(dialog), id); }
// Returns the previous position, so 0 need not mean failure.
int WINAPI SetScrollPos(HWND window, int bar, int position, BOOL redraw) {
  return ::SetScrollPos(As<::HWND>(window), bar, position, redraw);
}
int WINAPI GetScrollPos(HWND window, int bar) { return ::GetScrollPos(As<::HWND>(window), bar); }
BOOL WINAPI SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw) {
  return ::SetScrollRange(As<::HWND>(window), bar, minimum, maximum, redraw);
}
BOOL WINAPI GetScrollRange(HWND window, int bar, int* minimum, int* maximum) {
  return ::GetScrollRange(As<::HWND>(window), bar, minimum, maximum);
}

}  // namespace win
