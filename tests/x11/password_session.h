// The quellix program with the screen-saver password, on an Xvfb of the
// test's own, driven as a user and as other clients would: keys typed through
// the server's keyboard map (Shift where a character needs it), the prompt
// looked for on the screen, the grabs probed, the saver's window found.
#pragma once

// GoogleTest comes before Xlib, whose macros (None, Bool) clash with its names.
// clang-format off
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "tests/support/temp_home.h"
#include "tests/support/saver_process.h"
#include "tests/support/xvfb.h"
// clang-format on

namespace x11test {

class PasswordSession : public ::testing::Test {
 protected:
  static constexpr int kWidth = 400, kHeight = 300;

  void SetUp() override;
  void TearDown() override;

  // quellix with the test's settings folder (where the test reads the password).
  std::unique_ptr<SaverProcess> Start(const std::vector<std::string>& arguments, uid_t user = uid_t(-1));
  // The password stored and switched on, as a user would with /a and --use-password.
  void LockWith(const char* password);

  void Press(KeySym symbol);
  // UTF-8 text, each character from the key that makes it (with Shift when
  // it is the key's second level); a character the keyboard map lacks is put
  // on a spare key first.
  void Type(const std::string& text);

  // The prompt's title bar, in the middle of the screen, is dark blue.
  bool PromptShown();
  // Presses a key every 50 ms until the prompt shows, then clears its field.
  bool BringPrompt();

  // Whether another client holds the keyboard and the pointer, tried the way
  // a hotkey daemon or a menu would take them (and given back at once).
  bool GrabsHeldElsewhere();
  // The saver's full-screen window as it must be while locked: viewable, over
  // the whole screen, above every other window; 0 while there is none such.
  ::Window CoveringSaverWindow();
  // Locked: its window covers the screen and the grabs are its own.
  bool Locked() { return CoveringSaverWindow() != 0 && GrabsHeldElsewhere(); }

  TempHome home_;
  std::unique_ptr<Xvfb> server_;
  Display* other_ = nullptr;

 private:
  KeyCode KeyFor(KeySym symbol, bool* shifted);
  KeyCode SpareKey(KeySym symbol);
};

}  // namespace x11test
