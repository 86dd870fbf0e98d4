// What the tests of quellix under a headless sway share: the sway of each
// test with a keyboard plugged in, the saver started on it as a user would
// start it, and what the outputs show.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/saver_process.h"
#include "tests/support/temp_home.h"
#include "tests/wayland/headless_sway.h"

namespace waylandtest {

constexpr int kWidth = 320, kHeight = 240;  // each output's

class SaverOnWayland : public ::testing::Test {
 protected:
  void SetUp() override;

  // quellix on the sway (and on no X display), with the test's settings folder.
  std::unique_ptr<x11test::SaverProcess> Start(const std::vector<std::string>& arguments,
                                               std::vector<std::string> environment = {});
  // The saver covers the output (nothing of sway's background shows) and has drawn.
  bool Covered(const std::string& output = "");
  // Nothing of ours shows on the output: sway's background is all there is.
  bool Uncovered(const std::string& output = "");
  // New colours shown twice more: the saver's loop has gone round well past
  // every event sent before.
  bool KeepsAnimating(const std::string& output = "");
  bool Keys(const std::vector<std::string>& arguments);
  std::unique_ptr<x11test::SaverProcess> StartCovering();
  // The password stored and switched on, as quellix /a and --use-password on leave it.
  void SwitchPasswordOn(const char* password);
  // The password prompt shows whole in the middle of the output (of the
  // whole layout for ""): its title bar is dark blue from end to end.
  bool PromptShown(const std::string& output = "");
  // Presses a key until the prompt shows there (a key within 200 ms of the
  // last prompt brings none), then clears whatever reached its field.
  bool BringPrompt(const std::string& output = "");
  // What the compositor offers: sway 1.7 the inhibitor, 1.10 the session lock.
  bool OffersSessionLock();
  bool OffersInputInhibitor();

  TempHome home_;
  std::unique_ptr<HeadlessSway> sway_;
};

// What the saver asked of the compositor, as libwayland logs it with
// WAYLAND_DEBUG=client: "-> interface@id.request(...)".
bool Requested(const std::string& log, const std::string& interface, const std::string& request);

}  // namespace waylandtest
