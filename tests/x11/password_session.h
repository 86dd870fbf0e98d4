// The quellix program with the screen-saver password, on an Xvfb of the
// test's own, driven as a user and as other clients would: keys typed through
// the server's keyboard map (Shift where a character needs it), the locker's
// prompt looked for on the screen, the grabs probed, the lock's window and
// the saver that runs under it found.
#pragma once

// GoogleTest comes before Xlib, whose macros (None, Bool) clash with its names.
// clang-format off
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <functional>
#include <map>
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
  // A screen of another size or depth: in the derived fixture's constructor.
  PasswordSession(int width = 400, int height = 300, int depth = 24)
      : kWidth(width), kHeight(height), kDepth(depth) {}

  void SetUp() override;
  void TearDown() override;

  // quellix (or program) with the test's settings folder (where the test
  // reads the password), and the environment's NAME=VALUE entries given.
  std::unique_ptr<SaverProcess> Start(const std::vector<std::string>& arguments, uid_t user = uid_t(-1),
                                      const std::vector<std::string>& environment = {},
                                      const std::string& program = "");
  // The password stored and switched on, as a user would with /a and --use-password.
  void LockWith(const char* password);

  void Press(KeySym symbol);
  // UTF-8 text, each character from the key that makes it (with Shift when
  // it is the key's second level).
  void Type(const std::string& text);
  // Puts the characters of text that the keyboard map lacks on spare keys.
  // Before the program starts: Xlib refreshes a changed map lazily, and a
  // change that arrives while it fetches another is lost to it, so a map
  // changed while a client reads keys may type the wrong character there.
  void MapKeysFor(const std::string& text);

  struct Monitor {
    int left, top, width, height;
  };
  Monitor WholeScreen() const { return {0, 0, kWidth, kHeight}; }

  // The prompt's title bar (right of its words), in the middle of the monitor, is dark blue.
  bool PromptShown(const Monitor& monitor);
  bool PromptShown() { return PromptShown(WholeScreen()); }
  // Its field is white while it takes keys, grey while it takes none.
  bool PromptTakesKeys(const Monitor& monitor);
  bool PromptTakesKeys() { return PromptTakesKeys(WholeScreen()); }
  // Presses a key every 50 ms until the prompt shows, then clears its field.
  bool BringPrompt(const Monitor& monitor);
  bool BringPrompt() { return BringPrompt(WholeScreen()); }

  // Whether another client holds the keyboard and the pointer, tried the way
  // a hotkey daemon or a menu would take them (and given back at once).
  bool GrabsHeldElsewhere();
  // The viewable window above every other, when it covers the whole screen
  // and is not the test's own; 0 while there is none such. With the password
  // on, it is the locker's.
  ::Window CoveringWindow();
  // The same, when it is the saver's own full-screen window.
  ::Window CoveringSaverWindow();
  // Locked: a window covers the screen and the grabs are another client's.
  bool Locked() { return CoveringWindow() != 0 && GrabsHeldElsewhere(); }
  // The saver that the locker runs: its process (-1 while none runs) and its window.
  static pid_t SaverUnder(const SaverProcess& locker);
  ::Window SaverWindowIn(::Window cover);

  const int kWidth, kHeight, kDepth;
  TempHome home_;
  std::unique_ptr<Xvfb> server_;
  Display* other_ = nullptr;

 private:
  struct Key {
    KeyCode code;
    bool shifted;
  };
  Key KeyFor(KeySym symbol);
  KeyCode SpareKey();

  std::map<KeySym, Key> spareKeys_;  // what MapKeysFor put where
};

}  // namespace x11test
