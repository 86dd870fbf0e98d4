#include "tests/wayland/saver_on_wayland.h"

#include "platform/components/password_store.h"
#include "tests/wayland/screenshot.h"
#include "tests/support/xvfb.h"

namespace waylandtest {

using x11test::SaverProcess;
using x11test::WaitUntil;

void SaverOnWayland::SetUp() {
  sway_ = std::make_unique<HeadlessSway>();
  if (!sway_->started()) GTEST_SKIP() << sway_->why();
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
    return shot.width() > 0 && shot.BackgroundPixels() < shot.width() * shot.height() / 100 &&
           shot.DrawnPixels() > shot.width() * shot.height() / 50;
  });
}

bool SaverOnWayland::Uncovered(const std::string& output) {
  return WaitUntil([&] {
    Screenshot shot(*sway_, output);
    return shot.width() > 0 && shot.BackgroundPixels() == shot.width() * shot.height();
  });
}

bool SaverOnWayland::KeepsAnimating(const std::string& output) {
  for (int round = 0; round < 2; ++round) {
    Screenshot before(*sway_, output);
    if (!WaitUntil([&] { return Recoloured(before, Screenshot(*sway_, output)) > 0; })) return false;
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
  EXPECT_TRUE(Covered()) << saver->errors();
  return saver;
}

void SaverOnWayland::SwitchPasswordOn(const char* password) {
  components::SecretText secret;
  secret.Assign(password);
  ASSERT_TRUE(components::StorePassword(secret));
  EXPECT_EQ(Start({"--use-password", "on"})->WaitForExit(), 0);
}

}  // namespace waylandtest
