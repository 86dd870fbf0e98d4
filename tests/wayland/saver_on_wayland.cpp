/*
 * Drives quellix under a headless sway and judges it by screenshots rather than by what it
 * reports. SetUp makes the sway that the fixture's other methods use without checking for it, so
 * it has to succeed first. Programs run with that sway's environment, keys go in through wtype,
 * and the pictures are polled until they meet a condition or the wait runs out. What the
 * compositor offers is asked over a separate connection of the test's own.
 */
#include "tests/wayland/saver_on_wayland.h"

#include <sstream>

#include "platform/components/prompt_view.h"
#include "platform/emu/wayland/connection.h"
#include "platform/password/password_store.h"
#include "tests/support/xvfb.h"
#include "tests/wayland/screenshot.h"

namespace waylandtest {

using x11test::SaverProcess;
using x11test::WaitUntil;

void SaverOnWayland::SetUp() {
  sway_ = std::make_unique<HeadlessSway>();
  if (!sway_->started()) GTEST_SKIP() << sway_->why();
  // Plugged in before a test can start the saver, which would otherwise miss its keys.
  ASSERT_TRUE(sway_->PlugKeyboard());
}

std::unique_ptr<SaverProcess> SaverOnWayland::Start(const std::vector<std::string>& arguments,
                                                    std::vector<std::string> environment) {
  std::vector<std::string> client = sway_->ClientEnvironment();
  environment.insert(environment.end(), client.begin(), client.end());
  environment.push_back("QUELLIX_HOME=" + home_.home().string());
  auto saver = std::make_unique<SaverProcess>("", arguments, environment);
  EXPECT_TRUE(saver->started());
  return saver;
}

bool SaverOnWayland::Covered(const std::string& output) {
  return WaitUntil([&] {
    Screenshot shot(*sway_, output);
    // At 320x240 (76800 pixels) fewer than 768 may be background and more than 1536 must be drawn.
    return shot.width() > 0 && shot.BackgroundPixels() < shot.width() * shot.height() / 100 &&
           shot.DrawnPixels() > shot.width() * shot.height() / 50;
  });
}

bool SaverOnWayland::Uncovered(const std::string& output) {
  return WaitUntil([&] {
    Screenshot shot(*sway_, output);
    // The width is tested because an empty picture would pass the comparison, 0 of 0 pixels.
    return shot.width() > 0 && shot.BackgroundPixels() == shot.width() * shot.height();
  });
}

bool SaverOnWayland::KeepsAnimating(const std::string& output) {
  for (int round = 0; round < 2; ++round) {
    Screenshot before(*sway_, output);
    // A picture of another size, or of nothing drawn yet (a scene just
    // started, grim failing while an output changes), gives nothing to
    // compare with: the next one stands in for it.
    if (!WaitUntil([&] {
          Screenshot now(*sway_, output);
          // When nothing changed colour, the base picture stays, so the next poll still compares
          // with the same one.
          if (now.width() == before.width() && now.height() == before.height() && before.DrawnPixels() > 0)
            return Recoloured(before, now) > 0;
          before = now;
          return false;
        }))
      return false;
  }
  return true;
}

bool SaverOnWayland::Keys(const std::vector<std::string>& arguments) {
  std::vector<std::string> command = {"wtype"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return RunClient(*sway_, command) == 0;
}

std::unique_ptr<SaverProcess> SaverOnWayland::StartCovering() {
  auto saver = Start({"/s"});
  // EXPECT, since gtest's ASSERT cannot be used in a function that returns a value: the caller
  // gets the saver even when it covers nothing.
  EXPECT_TRUE(Covered()) << saver->errors();
  return saver;
}

void SaverOnWayland::SwitchPasswordOn(const char* password) {
  password::SecretText secret;
  secret.Assign(password);
  // A failure here leaves only this function; the calling test goes on.
  ASSERT_TRUE(password::StorePassword(secret));
  EXPECT_EQ(Start({"--use-password", "on"})->WaitForExit(), 0);
}

bool SaverOnWayland::PromptShown(const std::string& output) {
  Screenshot shot(*sway_, output);
  if (shot.width() == 0) return false;
  const int left = (shot.width() - components::kPromptWidth) / 2,
            top = (shot.height() - components::kPromptHeight) / 2;
  // Left end, middle part and right end of one row in the title bar: a prompt that is cut off or
  // off centre misses at least one.
  for (int x : {4, 100, components::kPromptWidth - 4}) {
    gdi::Rgb title = shot.Color(left + x, top + 12);
    if (title.r != 0 || title.g != 0 || title.b != 128) return false;
  }
  return true;
}

bool SaverOnWayland::BringPrompt(const std::string& output) {
  // The "&& false" makes a key press never count as success: only the next look at the screen
  // does.
  bool shown = WaitUntil([&] { return PromptShown(output) || (Keys({"-k", "q"}) && false); });
  std::vector<std::string> backspaces;
  // Sent even when no prompt came; room for 20 stray characters.
  for (int i = 0; i < 20; ++i) backspaces.insert(backspaces.end(), {"-k", "BackSpace"});
  Keys(backspaces);
  return shown;
}

namespace {

emu::wayland::Globals Offered(const HeadlessSway& sway) {
  std::string error;
  auto connection =
      emu::wayland::Connection::Open((sway.runtimeDir() + "/" + sway.socketName()).c_str(), &error);
  // A failed connection counts as offering nothing.
  return connection ? connection->globals() : emu::wayland::Globals{};
}

}  // namespace

// The pointers are stale once the connection is closed: only whether they were there counts.
bool SaverOnWayland::OffersSessionLock() { return Offered(*sway_).sessionLockManager != nullptr; }
bool SaverOnWayland::OffersInputInhibitor() { return Offered(*sway_).inputInhibitManager != nullptr; }

// What the saver asked of the compositor, as libwayland logs it with
// WAYLAND_DEBUG=client: "-> interface@id.request(...)" ("interface#id" from
// libwayland 1.23 on).
bool Requested(const std::string& log, const std::string& interface, const std::string& request) {
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    std::size_t at = line.find("-> " + interface);
    if (at == std::string::npos) continue;
    char after = line[at + 3 + interface.size()];
    if ((after == '@' || after == '#') && line.find("." + request + "(", at) != std::string::npos)
      return true;
  }
  return false;
}

}  // namespace waylandtest
