/*
 * Plays a user at the change-password dialog and checks which password is stored afterwards. A
 * test gives a ScriptedView its entries, Change installs that view and calls PwdChangePasswordA
 * out of MPR.DLL, and the dialog then asks the view and tells it messages. The verdict comes from
 * three places: the returned code, the view's record of showings and messages, and Matches, which
 * asks the store itself. A script that runs out cancels, so a test with too few entries ends
 * instead of looping.
 */
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/components/builtin_components.h"
#include "platform/components/password_testing.h"
#include "tests/unit/password_fixture.h"

namespace {

using namespace win;

struct Entry {
  const char* oldPassword;
  const char* newPassword;
  const char* retyped;
};

// Plays the user: fills the fields with the next entry at every showing,
// cancels when there is none left, and notes what the dialog told.
class ScriptedView : public components::ChangePasswordView {
 public:
  explicit ScriptedView(std::vector<Entry> entries) : entries_(std::move(entries)) {}

  bool Ask(components::ChangePasswordFields& fields) override {
    ++shown;
    // A retry starts from blank fields too: nothing typed at the last showing may come back.
    EXPECT_TRUE(fields.oldPassword.empty() && fields.newPassword.empty() && fields.retyped.empty());
    // The cancelled showing has been counted by now: one rejected entry and the cancel after it
    // make shown 2.
    if (next_ == entries_.size()) return false;
    const Entry& entry = entries_[next_++];
    fields.oldPassword.Assign(entry.oldPassword);
    fields.newPassword.Assign(entry.newPassword);
    fields.retyped.Assign(entry.retyped);
    return true;
  }
  void Tell(const char* message) override { told.emplace_back(message); }

  int shown = 0;
  std::vector<std::string> told;

 private:
  std::vector<Entry> entries_;
  std::size_t next_ = 0;
};

const std::string kMismatch =
    "The values for New Password and Retype New Password do not match.\n\nTry again.";
const std::string kWrongOld =
    "The value for Old Password is not correct.\n\nCheck your screen-saver password, and then try again.";

class ChangePasswordDialog : public PasswordWorld {
 protected:
  // The view is a local of the test body and is gone by now, so the component must not go on
  // pointing at it.
  void TearDown() override { components::UseChangePasswordView(nullptr); }

  // Through the component table, as the saver's mode a calls it.
  DWORD Change(ScriptedView& view, const char* provider = "SCRSAVE") {
    components::UseChangePasswordView(&view);
    HMODULE module = LoadLibraryA("MPR.DLL");
    EXPECT_NE(module, nullptr);
    auto change = emu::AsFunction<DWORD WINAPI(LPCSTR, HWND, DWORD, DWORD)>(
        GetProcAddress(module, "PwdChangePasswordA"));
    EXPECT_NE(change, nullptr);
    // 0 means success, so a failed lookup gives ~0u, which cannot pass for a changed password.
    DWORD result = change ? change(provider, nullptr, 0, 0) : ~0u;
    FreeLibrary(module);
    return result;
  }

  // The base resets the emulated world, so it goes first and the components are registered in the
  // world the test uses.
  void SetUp() override {
    PasswordWorld::SetUp();
    components::RegisterBuiltinComponents();
  }
};

TEST_F(ChangePasswordDialog, TheFirstPasswordNeedsAnEmptyOldOne) {
  ScriptedView view({{"", "first", "first"}});
  EXPECT_EQ(Change(view), 0u);
  EXPECT_TRUE(view.told.empty());
  EXPECT_EQ(view.shown, 1);
  EXPECT_TRUE(Matches("first"));
  EXPECT_FALSE(Matches(""));
}

TEST_F(ChangePasswordDialog, AMismatchOrAWrongOldPasswordIsToldAndTriedAgain) {
  SetPassword("old");
  // Each bad entry has one fault: the first has the right old password but "new" against "neW",
  // the second agrees with itself but has the wrong old one. The third is accepted, hence three
  // showings and two messages.
  ScriptedView view({{"old", "new", "neW"}, {"wrong", "new", "new"}, {"old", "new", "new"}});
  EXPECT_EQ(Change(view), 0u);
  EXPECT_EQ(view.told, (std::vector<std::string>{kMismatch, kWrongOld}));
  EXPECT_EQ(view.shown, 3);
  EXPECT_TRUE(Matches("new"));
  EXPECT_FALSE(Matches("old"));
}

// The prompt types every printable character that the keyboard map gives.
TEST_F(ChangePasswordDialog, TheNewPasswordMayHoldEveryPrintableCharacterAndNoOther) {
  // The second literal is split after \x96 because a hex escape runs on over the hex digits behind
  // it and would swallow the "ff".
  for (const char* typeable : {"Open Sesame !", "p@ss #1 ~`'\"",
                               "\xC3\x96"
                               "ffne dich \xE2\x82\xAC"}) {
    // Without this the second round would find the first round's password stored, and the empty
    // old one would be wrong.
    std::filesystem::remove(password::PasswordFilePath());
    ScriptedView view({{"", typeable, typeable}});
    EXPECT_EQ(Change(view), 0u) << typeable;
    EXPECT_TRUE(view.told.empty()) << typeable;
    EXPECT_TRUE(Matches(typeable)) << typeable;
  }
  SetPassword("old");
  // A tab, a line break, Delete, and Latin-1 that is no UTF-8.
  for (const char* untypeable : {"tab\there", "two\nlines", "del\x7F", "n\xE9w"}) {
    // There is one entry only: it is told off, the next showing cancels, and so the result is not
    // 0 with exactly one message.
    ScriptedView view({{"old", untypeable, untypeable}});
    EXPECT_NE(Change(view), 0u) << untypeable;
    ASSERT_EQ(view.told.size(), 1u) << untypeable;
    EXPECT_NE(view.told[0].find("only printable characters"), std::string::npos) << view.told[0];
    EXPECT_TRUE(Matches("old"));
  }
}

// A bare Enter must never end the saver: the first password as much as a new one.
TEST_F(ChangePasswordDialog, AnEmptyNewPasswordIsToldAndTriedAgain) {
  ScriptedView first({{"", "", ""}, {"", "pw", "pw"}});
  EXPECT_EQ(Change(first), 0u);
  ASSERT_EQ(first.told.size(), 1u);
  EXPECT_NE(first.told[0].find("may not be empty"), std::string::npos) << first.told[0];
  EXPECT_TRUE(Matches("pw"));
  ScriptedView emptied({{"pw", "", ""}});
  EXPECT_NE(Change(emptied), 0u);
  EXPECT_EQ(emptied.told.size(), 1u);
  EXPECT_TRUE(Matches("pw")) << "the old password stays";
}

// The script ends after the wrong entry, so the second showing is the one cancelled.
TEST_F(ChangePasswordDialog, CancellingKeepsTheOldPassword) {
  SetPassword("old");
  ScriptedView view({{"wrong", "new", "new"}});
  EXPECT_NE(Change(view), 0u);
  EXPECT_EQ(view.told, std::vector<std::string>{kWrongOld});
  EXPECT_EQ(view.shown, 2);
  EXPECT_TRUE(Matches("old"));
}

// A foreign or null provider is turned away before the view is asked, which leaves the entry
// unused and no file written. The name is compared without regard to case.
TEST_F(ChangePasswordDialog, OnlyTheScreenSaverProviderIsServed) {
  ScriptedView other({{"", "x", "x"}});
  EXPECT_NE(Change(other, "MAIL"), 0u);
  EXPECT_NE(Change(other, nullptr), 0u);
  EXPECT_EQ(other.shown, 0);
  EXPECT_FALSE(std::filesystem::exists(password::PasswordFilePath()));

  ScriptedView lowerCase({{"", "x", "x"}});
  EXPECT_EQ(Change(lowerCase, "scrsave"), 0u);
  EXPECT_TRUE(Matches("x"));
}

TEST_F(ChangePasswordDialog, ThePromptIsBuiltInToo) {
  HMODULE module = LoadLibraryA("PASSWORD.CPL");
  ASSERT_NE(module, nullptr);
  EXPECT_NE(GetProcAddress(module, "VerifyScreenSavePwd"), nullptr);
  FreeLibrary(module);
}

}  // namespace
