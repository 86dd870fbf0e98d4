// The eight settings between memory and control.ini.
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include "tests/support/temp_home.h"

namespace {

// Gives each test its own home folder and fills the settings with values that are not defaults, so
// that a field ReadSettings leaves alone shows up as -9 or 999.
class SettingsStore : public testing::Test {
 protected:
  void SetUp() override {
    // Comes first because the tests use the section, file and key names it loads.
    LoadSettingStrings();
    saverSettings = {640, 480, -9, -9, -9, -9};
    Effect = Tweak = 999;
    PWProtected = Shifted = -9;
  }

  std::filesystem::path profile() const { return home.home() / "control.ini"; }
  void WriteProfile(const std::string& text) const { TempHome::Write(profile(), text); }

  TempHome home;
};

TEST_F(SettingsStore, StringsNameTheFileSectionAndPasswordKey) {
  EXPECT_STREQ(pwProtectedKey, "PWProtected");
  EXPECT_STREQ(profileFile, "control.ini");
  EXPECT_STREQ(profileSection, "Screen Saver.Quellix");
}

TEST_F(SettingsStore, DefaultsWithoutFile) {
  ReadSettings();
  EXPECT_EQ(saverSettings.Vertices, 3);
  EXPECT_EQ(saverSettings.Change, 18);
  EXPECT_EQ(saverSettings.Speed, 4);
  EXPECT_EQ(saverSettings.Type, 2);
  EXPECT_EQ(Effect, 4);
  EXPECT_EQ(Tweak, 3);
  EXPECT_EQ(PWProtected, 0);
  EXPECT_EQ(Shifted, 0);
  EXPECT_EQ(saverSettings.Width, 640);  // the drawing area is not the store's
  EXPECT_EQ(saverSettings.Height, 480);
  EXPECT_FALSE(std::filesystem::exists(home.home()));  // reading creates nothing
}

// Type's 4294967295 is 2^32 - 1, which is -1 as a signed 32-bit number. Effect and Tweak keep
// their low 16 bits: 65540 - 65536 = 4 and 70000 - 65536 = 4464.
TEST_F(SettingsStore, ValuesAreKeptAsReadWithEffectAndTweakCutTo16Bits) {
  WriteProfile(
      "[Screen Saver.Quellix]\nVertices=500\nSpeed=0\nType=4294967295\nEffect=65540\nTweak=70000\n"
      "PWProtected=1\nShifted=7\n");
  ReadSettings();
  EXPECT_EQ(saverSettings.Vertices, 500);
  EXPECT_EQ(saverSettings.Change, 18);  // missing beside the others: its default
  EXPECT_EQ(saverSettings.Speed, 0);
  EXPECT_EQ(saverSettings.Type, -1);
  EXPECT_EQ(Effect, 4);
  EXPECT_EQ(Tweak, 4464);
  EXPECT_EQ(PWProtected, 1);
  EXPECT_EQ(Shifted, 7);
}

// A negative value is written as its unsigned 32-bit pattern, and reading turns it back into the
// same signed number. The first row creates the file; later rows replace the one line in it.
TEST_F(SettingsStore, WritesUnsignedDecimalText) {
  const struct {
    std::int32_t value;
    const char* text;
  } rows[] = {{1000, "1000"}, {0, "0"}, {-1, "4294967295"}, {INT32_MIN, "2147483648"}};
  for (const auto& row : rows) {
    WriteSetting(profileSection, "Vertices", row.value);
    EXPECT_EQ(TempHome::Read(profile()), std::string("[Screen Saver.Quellix]\nVertices=") + row.text + "\n");
    ReadSettings();
    EXPECT_EQ(saverSettings.Vertices, row.value);
  }
}

TEST_F(SettingsStore, OneWriteLeavesEveryOtherByte) {
  // The section is found whatever its case, and spaces around a key and its value do not matter.
  // Vertices=77 belongs to another section and must not be read. The last line has no line end and
  // must not gain one.
  const std::string before =
      "; written by hand\r\n[Desktop]\r\nVertices=77\r\n\r\n[screen saver.quellix]\r\n Vertices = 5 \r\n"
      "; speed next\r\nSpeed=9\r\n\r\n[Other]\r\nx=1";
  WriteProfile(before);
  WriteSetting(profileSection, "Speed", 12);
  WriteSetting(profileSection, pwProtectedKey, 1);
  std::string expected = before;
  // A changed key keeps its place, and a new key goes straight after the section's last entry,
  // before the blank line, with the file's own CRLF.
  expected.replace(expected.find("Speed=9"), 7, "Speed=12\r\nPWProtected=1");
  EXPECT_EQ(TempHome::Read(profile()), expected);
  ReadSettings();
  EXPECT_EQ(saverSettings.Vertices, 5);
  EXPECT_EQ(saverSettings.Speed, 12);
  EXPECT_EQ(PWProtected, 1);
}

TEST_F(SettingsStore, UnreadableFileChangesNothingInMemoryOrOnDisk) {
  std::filesystem::create_directories(profile());  // a folder where the file should be
  saverSettings.Vertices = 42;
  WriteSetting(profileSection, "Vertices", 9);
  EXPECT_EQ(saverSettings.Vertices, 42);
  EXPECT_TRUE(std::filesystem::is_empty(profile()));
  // Reading falls back to the default, so the 42 that the failed write left in memory becomes 3.
  ReadSettings();
  EXPECT_EQ(saverSettings.Vertices, 3);
}

}  // namespace
