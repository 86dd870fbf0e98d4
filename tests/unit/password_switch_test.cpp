#include "platform/components/password_switch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/emu/kernel/registry.h"
#include "tests/unit/password_fixture.h"

namespace {

using namespace win;

using PasswordSwitch = PasswordWorld;

// Puts a program name in front, since the handler takes arguments laid out like those of main. The
// vector is a copy, so the caller's list stays as it was.
std::optional<int> Switch(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "quellix");
  return components::HandlePasswordSwitch(int(arguments.size()), arguments.data());
}

// What the saver reads when it starts: none when the value is missing.
std::optional<DWORD> UsePassword() {
  HKEY key = nullptr;
  // A missing key and a missing value both come back as nullopt, which keeps "never set" apart
  // from a stored 0.
  if (RegOpenKeyA(HKEY_CURRENT_USER, "Control Panel\\Desktop", &key) != ERROR_SUCCESS) return std::nullopt;
  DWORD value = 0, size = sizeof value;
  LONG read = RegQueryValueExA(key, "ScreenSaveUsePassword", nullptr, nullptr,
                               reinterpret_cast<LPBYTE>(&value), &size);
  RegCloseKey(key);
  return read == ERROR_SUCCESS ? std::optional<DWORD>(value) : std::nullopt;
}

TEST_F(PasswordSwitch, OnAndOffSetTheValueTheSaverReads) {
  // Turning the switch on is refused while no password exists.
  SetPassword("pw");
  EXPECT_EQ(Switch({"--use-password", "on"}), 0);
  EXPECT_EQ(UsePassword(), 1u);
  EXPECT_EQ(Switch({"--use-password", "off"}), 0);
  EXPECT_EQ(UsePassword(), 0u);
}

TEST_F(PasswordSwitch, ABadValueChangesNothing) {
  for (std::vector<const char*> bad : {std::vector<const char*>{"--use-password"},
                                       {"--use-password", "yes"},
                                       {"--use-password", "ON"},
                                       {"--use-password", "on", "off"}})
    EXPECT_EQ(Switch(bad), -1);
  // Nothing was stored before, so even a written 0 would show here.
  EXPECT_EQ(UsePassword(), std::nullopt);
}

// On with no password, nothing would end the saver; an empty one (stored
// before the change dialog refused it) would let a bare Enter end it: both
// count as none, as do a link to nothing and a file with no hash in it.
TEST_F(PasswordSwitch, OnWithoutAPasswordThatCanUnlockChangesNothing) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    const char* said;
  };
  const std::string file = password::PasswordFilePath();
  const Case cases[] = {
      {"none", [] {}, "no password is set"},
      {"an empty one", [] { SetPassword(""); }, "the password is empty, which counts as none"},
      {"a link to nothing",
       [&] {
         std::filesystem::create_directories(home_.home());
         std::filesystem::create_symlink(home_.root() / "gone", file);
       },
       "no password is set"},
      {"a damaged file", [&] { TempHome::Write(file, "plain\n"); }, "is damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(home_.home());
    c.arrange();
    testing::internal::CaptureStderr();
    EXPECT_EQ(Switch({"--use-password", "on"}), 4);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_NE(said.find("quellix /a"), std::string::npos) << said;
    EXPECT_EQ(UsePassword(), std::nullopt);
  }
  EXPECT_EQ(Switch({"--use-password", "off"}), 0);
  EXPECT_EQ(UsePassword(), 0u);
}

// A folder that another user may write is not the user's switch to set; nor
// one that cannot be written.
TEST_F(PasswordSwitch, AFolderThatIsNotTheUsersAloneOrCannotBeWrittenChangesNothing) {
  SetPassword("pw");
  // Shows that writing works while the folder is private, so the refusals below come from what is
  // changed afterwards.
  ASSERT_EQ(Switch({"--use-password", "off"}), 0);
  const std::filesystem::path folder = home_.home();
  // Writable by everyone, by the group, and by the group without read permission: the write bit
  // alone decides.
  for (mode_t mode : {0777, 0770, 0730}) {
    chmod(folder.c_str(), mode);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Switch({"--use-password", "on"}), 4) << std::oct << mode;
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("may be written by other users"), std::string::npos) << said;
  }
  // Private again, so that the next refusal can only be about the owner.
  chmod(folder.c_str(), 0700);
  if (geteuid() == 0) {
    ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Switch({"--use-password", "on"}), 4);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("belongs to another user"), std::string::npos);
    ASSERT_EQ(chown(folder.c_str(), 0, 0), 0);
  }
  // A registry file in the way of the new one.
  std::filesystem::remove(emu::RegistryFilePath());
  // A folder at the file's path cannot be replaced by a regular file, not even by root.
  std::filesystem::create_directory(emu::RegistryFilePath());
  testing::internal::CaptureStderr();
  EXPECT_EQ(Switch({"--use-password", "on"}), 4);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot write"), std::string::npos);
}

// The switch counts only as the first argument and with two dashes; an empty command line is
// passed on too.
TEST_F(PasswordSwitch, OtherCommandLinesAreLeftToTheSaver) {
  for (std::vector<const char*> other :
       {std::vector<const char*>{}, {"/s"}, {"/a"}, {"-use-password", "on"}, {"/s", "--use-password", "on"}})
    EXPECT_EQ(Switch(other), std::nullopt);
  EXPECT_EQ(UsePassword(), std::nullopt);
}

}  // namespace
