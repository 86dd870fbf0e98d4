// The screen-saver password as a user meets it on X: `quellix /a` sets it in
// its change dialog; with `quellix --use-password on`, a key in the
// full-screen saver brings the prompt, a wrong password leaves the saver
// running and the right one ends it with exit code 0.
// GoogleTest comes before Xlib, whose macros (None, Bool) clash with its names.
// clang-format off
#include <gtest/gtest.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include "platform/components/password_store.h"
#include "platform/components/prompt_view.h"
#include "platform/emu/x11/foreign_window.h"
#include "platform/emu/x11/x_errors.h"
#include "tests/unit/temp_home.h"
#include "tests/x11/saver_process.h"
#include "tests/x11/screen_image.h"
#include "tests/x11/xvfb.h"
// clang-format on

namespace x11test {
namespace {

constexpr int kWidth = 400, kHeight = 300;

class PasswordOnX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<Xvfb>(kWidth, kHeight, 24);
    ASSERT_FALSE(server_->name().empty());
    // The program's windows may vanish while the test looks them up: trapped, as in the program.
    emu::x11::InstallErrorHandlers(server_->name());
    other_ = server_->Connect();
    ASSERT_NE(other_, nullptr);
  }
  void TearDown() override {
    if (other_ != nullptr) XCloseDisplay(other_);
    server_.reset();
  }

  // quellix with the test's settings folder (where the test reads the
  // password); GTK's own caches are not leaks of ours.
  std::unique_ptr<SaverProcess> Start(const std::vector<std::string>& arguments) {
    auto program = std::make_unique<SaverProcess>(
        server_->name(), arguments,
        std::vector<std::string>{"QUELLIX_HOME=" + home_.home().string(), "NO_AT_BRIDGE=1", "GDK_BACKEND=x11",
                                 "LSAN_OPTIONS=suppressions=" QUELLIX_TOOLKIT_LEAKS});
    EXPECT_TRUE(program->started());
    return program;
  }

  void Press(KeySym symbol) {
    KeyCode code = XKeysymToKeycode(other_, symbol);
    XTestFakeKeyEvent(other_, code, True, CurrentTime);
    XTestFakeKeyEvent(other_, code, False, CurrentTime);
    XSync(other_, False);
  }
  void Type(const std::string& text) {
    for (char c : text) Press(XStringToKeysym(std::string(1, c).c_str()));
  }

  // A shown window titled "Change Password" that skip does not refuse.
  ::Window FindChangeDialog(const std::function<bool(::Window)>& skip) {
    return emu::x11::FindTopLevelWindow(other_, DefaultRootWindow(other_), nullptr, "Change Password",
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

  // The prompt's title bar, in the middle of the screen, is dark blue.
  bool PromptShown() {
    ScreenImage screen(other_, DefaultRootWindow(other_), kWidth, kHeight);
    gdi::Rgb title = screen.Color((kWidth - components::kPromptWidth) / 2 + 100,
                                  (kHeight - components::kPromptHeight) / 2 + 12);
    return title.r == 0 && title.g == 0 && title.b == 128;
  }

  // Presses a key every 50 ms until the prompt shows (the saver may not hold
  // the keyboard yet, and a key within 200 ms of the last prompt brings
  // none), then clears whatever reached the prompt's field.
  bool BringPrompt() {
    auto next = std::chrono::steady_clock::now();
    bool shown = WaitUntil([&] {
      if (PromptShown()) return true;
      if (std::chrono::steady_clock::now() >= next) {
        Press(XK_q);
        next = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
      }
      return false;
    });
    for (int i = 0; i < 20; ++i) Press(XK_BackSpace);
    return shown;
  }

  TempHome home_;
  std::unique_ptr<Xvfb> server_;
  Display* other_ = nullptr;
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
  components::SecretText typed;
  typed.Assign("pw");
  EXPECT_TRUE(components::PasswordMatches(typed));
}

TEST_F(PasswordOnX11, AWrongPasswordKeepsTheSaverRunningAndTheRightOneEndsIt) {
  components::SecretText password;
  password.Assign("pw");
  ASSERT_TRUE(components::StorePassword(password));
  EXPECT_EQ(Start({"--use-password", "on"})->WaitForExit(), 0);

  auto saver = Start({"/s"});
  ASSERT_TRUE(BringPrompt());
  Type("wrong");
  Press(XK_Return);
  ASSERT_TRUE(WaitUntil([&] { return !PromptShown(); }));
  EXPECT_TRUE(saver->Running());

  ASSERT_TRUE(BringPrompt());
  Type("pw");
  Press(XK_Return);
  EXPECT_EQ(saver->WaitForExit(), 0) << saver->errors();
}

}  // namespace
}  // namespace x11test
