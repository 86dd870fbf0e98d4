// What keeps input to the saver on Wayland, tried as a user and an intruder
// would: with the password off the session lock is never taken, so that a
// killed saver gives the desktop back; another program's overlay that keeps
// the keyboard is said.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "tests/support/xvfb.h"
#include "tests/wayland/foreign_overlay.h"
#include "tests/wayland/saver_on_wayland.h"

namespace waylandtest {
namespace {

using x11test::WaitUntil;

using PasswordOffOnWayland = SaverOnWayland;

TEST_F(PasswordOffOnWayland, LayerSurfacesCoverItAndTheSessionLockIsNeverTaken) {
  auto saver = Start({"/s"}, {"WAYLAND_DEBUG=client"});
  ASSERT_TRUE(Covered()) << saver->errors();
  ASSERT_TRUE(Keys({"-k", "space"}));
  EXPECT_EQ(saver->WaitForExit(), 0);
  const std::string log = saver->errors();
  EXPECT_TRUE(Requested(log, "zwlr_layer_shell_v1", "get_layer_surface")) << log;
  EXPECT_FALSE(Requested(log, "ext_session_lock_manager_v1", "lock")) << log;
}

TEST_F(PasswordOffOnWayland, AKilledSaverGivesTheDesktopBack) {
  auto saver = StartCovering();
  ASSERT_EQ(kill(saver->pid(), SIGKILL), 0);
  EXPECT_EQ(saver->WaitForExit(), -1000 - SIGKILL);
  EXPECT_TRUE(Uncovered()) << "the desktop stays hidden";
}

// Where the compositor keeps the keyboard with the overlay that had it first
// (sway 1.7), the saver says so; where ours takes it (sway 1.10), a key ends
// the saver and nothing is said.
TEST_F(PasswordOffOnWayland, AnOverlayAboveThatKeepsTheKeyboardIsSaid) {
  constexpr const char* kSaid = "did not get the keyboard within a second";
  ForeignOverlay launcher(*sway_);
  ASSERT_TRUE(launcher.shown());
  auto saver = StartCovering();
  ASSERT_TRUE(Keys({"-k", "space"}));
  ASSERT_TRUE(WaitUntil([&] { return !saver->Running() || saver->errors().find(kSaid) != std::string::npos; }));
  if (saver->Running()) {
    EXPECT_TRUE(KeepsAnimating()) << "the key went elsewhere";
  } else {
    EXPECT_EQ(saver->WaitForExit(), 0);
    EXPECT_EQ(saver->errors().find(kSaid), std::string::npos) << saver->errors();
  }
  EXPECT_TRUE(!OffersInputInhibitor() || saver->Running()) << "sway 1.7 keeps the keyboard with the first overlay";
}

}  // namespace
}  // namespace waylandtest
