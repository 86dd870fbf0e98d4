// The screen-saver password as a user meets it on X: `quellix /a` sets it in
// its change dialog; with `quellix --use-password on`, a key in the
// full-screen saver brings the locker's prompt, a wrong password leaves the
// lock on and the right one ends it with exit code 0. The prompt types what
// the keys make through the server's keyboard map, Shift and all.
// GoogleTest comes before Xlib, whose macros (None, Bool) clash with its names.
// clang-format off
#include "tests/x11/password_session.h"
#include <X11/keysym.h>
#include <chrono>
#include <functional>
#include <string>
#include "platform/locker/prompt.h"
#include "platform/password/password_store.h"
#include "tests/x11/top_level_windows.h"
// clang-format on

namespace x11test {
namespace {

class PasswordOnX11 : public PasswordSession {
 protected:
  // A shown window titled "Change Password" that skip does not refuse.
  ::Window FindChangeDialog(const std::function<bool(::Window)>& skip) {
    return FindTopLevelWindow(other_, DefaultRootWindow(other_), nullptr, "Change Password",
                              [&](::Window window) {
                                XWindowAttributes attributes{};
                                return !XGetWindowAttributes(other_, window, &attributes) ||
                                       attributes.map_state != IsViewable || (skip && skip(window));
                              });
  }
  // The same once it shows, with the keyboard focus given to it (there is no
  // window manager to do it).
  ::Window FocusChangeDialog(const std::function<bool(::Window)>& skip = nullptr) {
    ::Window found = 0;
    WaitUntil([&] { return (found = FindChangeDialog(skip)) != 0; });
    if (found) XSetInputFocus(other_, found, RevertToPointerRoot, CurrentTime);
    XSync(other_, False);
    return found;
  }
  // Brings the prompt (which only a running saver can), types text into it
  // once it takes keys, and presses Enter.
  void Answer(const std::string& text) {
    ASSERT_TRUE(BringPrompt());
    ASSERT_TRUE(WaitUntil([&] { return PromptTakesKeys(); }));
    Type(text);
    Press(XK_Return);
  }
  // A wrong password (the first to this locker): it says so, and the prompt
  // stays but takes nothing for the delay it names, so the next answer
  // waits that out. Told by what it says, not by the greyed field, which a
  // test held up for the second of the delay would never see.
  void AnswerWrongly(SaverProcess& lock, const std::string& text) {
    Answer(text);
    ASSERT_TRUE(WaitUntil([&] {
      return lock.errors().find("a wrong password (1 in a row)") != std::string::npos;
    })) << lock.errors();
    auto delayEnd = std::chrono::steady_clock::now() + locker::Prompt::kFirstDelay;
    EXPECT_TRUE(PromptShown()) << "a wrong password closed the prompt";
    ASSERT_TRUE(WaitUntil([&] { return std::chrono::steady_clock::now() >= delayEnd && PromptTakesKeys(); }));
  }
};

TEST_F(PasswordOnX11, TheChangeDialogSetsThePasswordAfterAMismatch) {
  auto change = Start({"/a"});
  ::Window dialog = FocusChangeDialog();
  ASSERT_NE(dialog, 0u);
  Press(XK_Tab);  // Old Password stays empty: none was set
  Type("pw");
  Press(XK_Tab);
  Type("px");
  Press(XK_Return);
  auto otherThanDialog = [&](::Window window) { return window == dialog; };
  ASSERT_NE(FocusChangeDialog(otherThanDialog), 0u) << "the mismatch is told";
  Press(XK_Return);
  ASSERT_TRUE(WaitUntil([&] { return FindChangeDialog(otherThanDialog) == 0; }));
  ASSERT_EQ(FocusChangeDialog(), dialog);
  Press(XK_Tab);
  Type("pw");
  Press(XK_Tab);
  Type("pw");
  Press(XK_Return);
  EXPECT_EQ(change->WaitForExit(), 0) << change->errors();
  password::SecretText typed;
  typed.Assign("pw");
  EXPECT_TRUE(password::PasswordMatches(typed));
}

TEST_F(PasswordOnX11, AWrongPasswordKeepsTheSaverRunningAndTheRightOneEndsIt) {
  LockWith("pw");
  auto saver = Start({"/s"});
  AnswerWrongly(*saver, "wrong");
  EXPECT_TRUE(saver->Running());
  Answer("pw");
  EXPECT_EQ(saver->WaitForExit(), 0) << saver->errors();
}

// Passwords that differ only in Shift: the prompt must tell "!" from "1".
// "é" and "Ç" come from spare keys that the test gives those symbols first.
TEST_F(PasswordOnX11, ThePromptTypesWhatShiftAndTheKeyboardMapMake) {
  struct Case {
    const char* stored;
    const char* refused;
  };
  const Case cases[] = {
      {"Open Sesame 1", "Open Sesame !"},
      {"Open Sesame !", "Open Sesame 1"},
      {"~@#$%^&*()_+{}|:\"<>?", "`23456789-=[]\\;',./"},
      {"\xC3\x87\xC3\xA9 \xC3\xBC", "\xC3\xA7\xC3\x89 \xC3\x9C"},  // "Çé ü" and "çÉ Ü"
  };
  for (const Case& c : cases) {
    MapKeysFor(c.stored);
    MapKeysFor(c.refused);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    LockWith(c.stored);
    auto saver = Start({"/s"});
    AnswerWrongly(*saver, c.refused);
    Answer(c.stored);
    EXPECT_EQ(saver->WaitForExit(), 0) << saver->errors();
  }
}

}  // namespace
}  // namespace x11test
