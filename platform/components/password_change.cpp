#include "platform/components/password_change.h"

#include <cstdio>

#include "platform/components/change_view_gtk.h"
#include "platform/components/password_testing.h"
#include "platform/emu/kernel/text.h"
#include "platform/password/password_store.h"

using namespace win;

namespace components {
namespace {

constexpr UINT kMismatchText = 1004;
constexpr UINT kTitleText = 1005;
constexpr UINT kWrongOldText = 1006;

constexpr DWORD kChanged = 0;
constexpr DWORD kNotChanged = 1223;  // cancelled, or no dialog could be shown
constexpr DWORD kNotMine = 87;       // another provider's password
constexpr DWORD kNotStored = 29;     // the file could not be written

// The prompt types what the keys make through the keyboard map: printable
// characters only. A password with any other (a tab or a line break pasted
// in) could never be typed there.
constexpr const char* kEmptyText =
    "The New Password may not be empty: an empty one would let a bare Enter end the saver.\n\nTry again.";
constexpr const char* kUntypeableText =
    "The New Password may hold only printable characters: the screen saver's prompt cannot type tabs, line "
    "breaks or other control characters.\n\nTry again.";

ChangePasswordView* testView = nullptr;

void TellText(ChangePasswordView& view, UINT id) {
  char text[256] = {};
  LoadStringA(nullptr, id, text, sizeof text);
  view.Tell(text);
}

void ClearFields(ChangePasswordFields& fields) {
  fields.oldPassword.Clear();
  fields.newPassword.Clear();
  fields.retyped.Clear();
}

DWORD ChangeWith(ChangePasswordView& view) {
  ChangePasswordFields fields;
  for (;;) {
    ClearFields(fields);
    if (!view.Ask(fields)) return kNotChanged;
    if (!(fields.newPassword == fields.retyped)) {
      TellText(view, kMismatchText);
    } else if (fields.newPassword.empty()) {
      view.Tell(kEmptyText);
    } else if (!password::IsPasswordText(fields.newPassword.c_str())) {
      view.Tell(kUntypeableText);
    } else if (!password::PasswordMatches(fields.oldPassword)) {
      TellText(view, kWrongOldText);
    } else if (password::StorePassword(fields.newPassword)) {
      return kChanged;
    } else {
      std::fprintf(stderr, "quellix: the new password could not be stored in %s\n",
                   password::PasswordFilePath().c_str());
      return kNotStored;
    }
  }
}

}  // namespace

void UseChangePasswordView(ChangePasswordView* view) { testView = view; }

DWORD WINAPI PwdChangePasswordA(LPCSTR provider, HWND /*owner*/, DWORD, DWORD) {
  if (!provider || !emu::EqualsIgnoreCase(provider, "SCRSAVE")) return kNotMine;
  if (testView) return ChangeWith(*testView);
  char title[64] = {};
  LoadStringA(nullptr, kTitleText, title, sizeof title);
  std::unique_ptr<ChangePasswordView> view = OpenGtkChangePasswordView(title);
  if (!view) {
    std::fputs("quellix: no display available\n", stderr);
    return kNotChanged;
  }
  return ChangeWith(*view);
}

}  // namespace components
