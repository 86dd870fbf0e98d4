#include "platform/components/password_switch.h"

#include <vector>

#include "tests/unit/password_fixture.h"

namespace {

using namespace win;

using PasswordSwitch = PasswordWorld;

std::optional<int> Switch(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "quellix");
  return components::HandlePasswordSwitch(int(arguments.size()), arguments.data());
}

// What the saver reads when it starts: none when the value is missing.
std::optional<DWORD> UsePassword() {
  HKEY key = nullptr;
  if (RegOpenKeyA(HKEY_CURRENT_USER, "Control Panel\\Desktop", &key) != ERROR_SUCCESS) return std::nullopt;
  DWORD value = 0, size = sizeof value;
  LONG read = RegQueryValueExA(key, "ScreenSaveUsePassword", nullptr, nullptr,
                               reinterpret_cast<LPBYTE>(&value), &size);
  RegCloseKey(key);
  return read == ERROR_SUCCESS ? std::optional<DWORD>(value) : std::nullopt;
}

TEST_F(PasswordSwitch, OnAndOffSetTheValueTheSaverReads) {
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
  EXPECT_EQ(UsePassword(), std::nullopt);
}

TEST_F(PasswordSwitch, OtherCommandLinesAreLeftToTheSaver) {
  for (std::vector<const char*> other :
       {std::vector<const char*>{}, {"/s"}, {"/a"}, {"-use-password", "on"}, {"/s", "--use-password", "on"}})
    EXPECT_EQ(Switch(other), std::nullopt);
  EXPECT_EQ(UsePassword(), std::nullopt);
}

}  // namespace
