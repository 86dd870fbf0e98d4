// "MPR.DLL": the screen saver's change-password dialog. It asks for the old
// password, the new one and the new one again; on a mismatch or a wrong old
// password it says so (strings 1004 and 1006) and asks again; on success it
// stores the new password.
#pragma once

#include "platform/password/secret_text.h"
#include "platform/win32.h"

namespace components {

// Only the provider "SCRSAVE" (in any case) is served; any other changes
// nothing. 0 after a change; the caller does not examine the result.
win::DWORD WINAPI PwdChangePasswordA(win::LPCSTR provider, win::HWND owner, win::DWORD reserved1,
                                     win::DWORD reserved2);

struct ChangePasswordFields {
  password::SecretText oldPassword;
  password::SecretText newPassword;
  password::SecretText retyped;
};

// What the dialog shows on the screen (GTK 3 on a desktop; tests put their
// own in its place).
class ChangePasswordView {
 public:
  virtual ~ChangePasswordView() = default;
  // Shows the dialog with empty fields until the user confirms (true, the
  // fields filled) or cancels (false).
  virtual bool Ask(ChangePasswordFields& fields) = 0;
  // Tells why the change was refused; the dialog is then asked again.
  virtual void Tell(const char* message) = 0;
};

}  // namespace components
