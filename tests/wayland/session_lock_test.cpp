// With the password on, where the compositor offers the session lock (sway
// 1.10): the session is locked while the saver runs, only the password
// unlocks it, and a saver killed as an intruder would kill it leaves the
// session locked and comes back, to be unlocked with the password again.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <cstdio>
#include <string>

#include "tests/support/xvfb.h"
#include "tests/wayland/saver_on_wayland.h"
#include "tests/wayland/screenshot.h"

namespace waylandtest {
namespace {

using x11test::WaitUntil;

class SessionLockOnWayland : public SaverOnWayland {
 protected:
  void SetUp() override {
    SaverOnWayland::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (!OffersSessionLock()) GTEST_SKIP() << "this sway offers no session lock (sway 1.10 does)";
    SwitchPasswordOn("pw");
  }
  bool Unlock(const char* password) { return BringPrompt() && Keys({password, "-k", "Return"}); }
};

std::string ProcessStat(const std::filesystem::path& path) {
  std::string text;
  if (std::FILE* file = std::fopen(path.c_str(), "r")) {
    char buffer[512];
    std::size_t read = std::fread(buffer, 1, sizeof buffer, file);
    text.assign(buffer, read);
    std::fclose(file);
  }
  return text;
}

// The saver itself: the process started keeps it as its child.
pid_t SaverOf(pid_t keeper) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    // Read with stdio: a process that ends between the listing and the read
    // fails the read with ESRCH, which a stream would throw.
    std::string text = ProcessStat(entry.path() / "stat");
    std::size_t end = text.rfind(')');
    if (end == std::string::npos) continue;
    int parent = 0;
    char state = 0;
    if (std::sscanf(text.c_str() + end + 1, " %c %d", &state, &parent) == 2 && parent == keeper && state != 'Z')
      return std::stoi(name);
  }
  return -1;
}

TEST_F(SessionLockOnWayland, ItLocksTheSessionAndOnlyThePasswordUnlocksIt) {
  auto saver = Start({"/s"}, {"WAYLAND_DEBUG=client"});
  ASSERT_TRUE(Covered()) << saver->errors();
  EXPECT_TRUE(Requested(saver->errors(), "ext_session_lock_manager_v1", "lock"));
  ASSERT_TRUE(Unlock("wrong"));
  ASSERT_TRUE(WaitUntil([&] { return !PromptShown(); }));
  EXPECT_TRUE(saver->Running());
  EXPECT_TRUE(KeepsAnimating());
  ASSERT_TRUE(Unlock("pw"));
  EXPECT_EQ(saver->WaitForExit(), 0);
  EXPECT_TRUE(Uncovered());
}

TEST_F(SessionLockOnWayland, AKilledSaverLeavesItLockedAndComesBackToBeUnlocked) {
  auto saver = StartCovering();
  pid_t first = SaverOf(saver->pid());
  ASSERT_GT(first, 0);
  ASSERT_EQ(kill(first, SIGKILL), 0);
  // Until a new saver draws again (sway's red screen of a lock whose client
  // died never changes colour), the desktop never shows.
  bool desktopShown = false;
  EXPECT_TRUE(WaitUntil([&] {
    Screenshot before(*sway_);
    desktopShown = desktopShown || before.BackgroundPixels() > 0;
    pid_t again = SaverOf(saver->pid());
    return again > 0 && again != first && Recoloured(before, Screenshot(*sway_)) > 100;
  })) << saver->errors();
  EXPECT_FALSE(desktopShown) << "the session was open meanwhile";
  ASSERT_TRUE(Unlock("pw"));
  EXPECT_EQ(saver->WaitForExit(), 0) << saver->errors();
  EXPECT_TRUE(Uncovered());
}

// A stop asked of the saver's parent reaches the saver, which unlocks
// cleanly; the parent then ends by the same signal.
TEST_F(SessionLockOnWayland, ASignalToTheParentStopsTheSaverCleanly) {
  auto saver = StartCovering();
  ASSERT_EQ(kill(saver->pid(), SIGTERM), 0);
  EXPECT_EQ(saver->WaitForExit(), -1000 - SIGTERM) << saver->errors();
  EXPECT_TRUE(Uncovered());
}

}  // namespace
}  // namespace waylandtest
