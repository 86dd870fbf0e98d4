/*
 * Checks the emulated registry from two sides: the Windows calls that open, query and close keys,
 * and the text file that holds the values. A test first stores values through the emulator's
 * writers or writes the file by hand, then reads them back through key handles or as a parsed
 * hive. Handles come from a table shared by the process, which is cleared before each test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/emu/testing.h"
#include "platform/win32.h"
#include "tests/support/temp_home.h"

namespace {

using namespace win;

class Registry : public ::testing::Test {
 protected:
  void SetUp() override { emu::CloseAllRegistryKeys(); }
  void WriteFile(const std::string& text) { TempHome::Write(emu::RegistryFilePath(), text); }

  // What the saver does: four bytes, no type asked for.
  LONG ReadFourBytes(const char* key, const char* name, DWORD* value, DWORD* size) {
    HKEY opened = nullptr;
    // If the key does not open, the function returns before it touches size or value, which is why
    // the case with the missing key expects a size of 0.
    LONG status = RegOpenKeyA(HKEY_CURRENT_USER, key, &opened);
    if (status != ERROR_SUCCESS) return status;
    *size = 4;
    status = RegQueryValueExA(opened, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), size);
    // Closed whatever the query answered, so failed reads leave no handle open.
    EXPECT_EQ(RegCloseKey(opened), ERROR_SUCCESS);
    return status;
  }

  TempHome home_;
};

TEST_F(Registry, AnswersLikeThePlatformForTheSaversRead) {
  const std::uint8_t eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  const std::uint8_t two[2] = {7, 0};
  ASSERT_TRUE(emu::WriteRegistryDword("Control Panel\\Desktop", "ScreenSaveUsePassword", 1));
  ASSERT_TRUE(emu::WriteRegistryValue("Control Panel\\Desktop", "Eight", REG_BINARY, eight));
  ASSERT_TRUE(emu::WriteRegistryValue("Control Panel\\Desktop", "Two", REG_BINARY, two));
  // With room for four bytes, the eight-byte value gives ERROR_MORE_DATA, reports the 8 it needs
  // and leaves the buffer alone. The two-byte value overwrites just the low half, so 0xAAAAAAAA
  // becomes 0xAAAA0007. For a missing value the size keeps the 4 that was passed in.
  struct Case {
    const char* key;
    const char* name;
    LONG status;
    DWORD size;   // as the call leaves it
    DWORD value;  // the buffer starts as 0xAAAAAAAA
  } cases[] = {
      {"Control Panel\\Desktop", "ScreenSaveUsePassword", ERROR_SUCCESS, 4, 1},
      {"control panel\\DESKTOP", "screensaveusepassword", ERROR_SUCCESS, 4, 1},
      {"Control Panel\\Desktop", "Eight", ERROR_MORE_DATA, 8, 0xAAAAAAAA},
      {"Control Panel\\Desktop", "Two", ERROR_SUCCESS, 2, 0xAAAA0007},
      {"Control Panel\\Desktop", "Missing", ERROR_FILE_NOT_FOUND, 4, 0xAAAAAAAA},
      {"Control Panel\\Nowhere", "ScreenSaveUsePassword", ERROR_FILE_NOT_FOUND, 0, 0xAAAAAAAA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " / " + c.name);
    // Set afresh for each case, so bytes that a call did not write can be told apart from a result
    // left by the case before.
    DWORD value = 0xAAAAAAAA, size = 0;
    EXPECT_EQ(ReadFourBytes(c.key, c.name, &value, &size), c.status);
    EXPECT_EQ(size, c.size);
    EXPECT_EQ(value, c.value);
  }
}

TEST_F(Registry, NoFileMeansNoKeyAndParentKeysOpen) {
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "Control Panel\\Desktop", &key), ERROR_FILE_NOT_FOUND);
  ASSERT_TRUE(emu::WriteRegistryDword("Control Panel\\Desktop", "ScreenSaveUsePassword", 0));
  // Nothing was ever stored in this key itself; it opens because a key below it exists. Desktop is
  // then opened relative to this handle.
  ASSERT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "Control Panel", &key), ERROR_SUCCESS);
  HKEY child = nullptr;
  ASSERT_EQ(RegOpenKeyA(key, "Desktop", &child), ERROR_SUCCESS);
  // Starts at 9 because the stored value is 0, which an untouched zero would imitate.
  DWORD type = 0, value = 9, size = sizeof value;
  EXPECT_EQ(RegQueryValueExA(child, "ScreenSaveUsePassword", nullptr, &type, reinterpret_cast<BYTE*>(&value),
                             &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(value, 0u);
  EXPECT_EQ(RegCloseKey(child), ERROR_SUCCESS);
  // A closed handle stays invalid for closing and for querying, even while its parent is still
  // open.
  EXPECT_EQ(RegCloseKey(child), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegQueryValueExA(child, "ScreenSaveUsePassword", nullptr, nullptr, nullptr, &size),
            ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(Registry, ReadsAHandWrittenFileAndSkipsWhatItCannotRead) {
  // The file mixes both kinds of line ending. The 5 under the other root must not be taken for the
  // user's value, the malformed number and the garbage line are skipped without ending the
  // section, and the trailing backslash joins two lines into one eight-byte value.
  WriteFile(
      "REGEDIT4\r\n\r\n"
      "[HKEY_LOCAL_MACHINE\\Control Panel\\Desktop]\n"
      "\"ScreenSaveUsePassword\"=dword:00000005\n"
      "[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"
      "\"Broken\"=dword:zz\n"
      "garbage line\n"
      "\"Text\"=\"a \\\"quoted\\\" word\"\n"
      "\"Long\"=hex(b):01,02,03,\\\n"
      "  04,05,06,07,08\n"
      "\"ScreenSaveUsePassword\"=dword:2a\n");
  DWORD value = 0, size = 0;
  EXPECT_EQ(ReadFourBytes("Control Panel\\Desktop", "ScreenSaveUsePassword", &value, &size), ERROR_SUCCESS);
  // The digits are hexadecimal even when shorter than eight: 2a is 2 * 16 + 10 = 42.
  EXPECT_EQ(value, 42u);
  EXPECT_EQ(ReadFourBytes("Control Panel\\Desktop", "Broken", &value, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(ReadFourBytes("Control Panel\\Desktop", "Long", &value, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 8u);

  emu::RegistryHive hive = emu::LoadRegistry().value();
  const emu::RegistryKey* key = emu::FindRegistryKey(hive, "Control Panel\\Desktop");
  ASSERT_NE(key, nullptr);
  const emu::RegistryValue* text = emu::FindRegistryValue(*key, "Text");
  ASSERT_NE(text, nullptr);
  // Escaped quotes are stored as plain ones, and the terminator belongs to the data: 15 characters
  // and one NUL make 16 bytes.
  EXPECT_EQ(std::string(text->data.begin(), text->data.end()), std::string("a \"quoted\" word\0", 16));
}

TEST_F(Registry, WriterKeepsEveryOtherValueAndRoundTrips) {
  const std::uint8_t odd[3] = {0xff, 0, 0x10};
  ASSERT_TRUE(emu::WriteRegistryDword("Control Panel\\Desktop", "ScreenSaveUsePassword", 1));
  // The type is not one of the named ones and must survive the round trip as a bare number.
  ASSERT_TRUE(emu::WriteRegistryValue("Control Panel\\Desktop", "Odd", 0x1234, odd));
  ASSERT_TRUE(emu::WriteRegistryValue("Software\\Other", "Path", REG_SZ,
                                      std::span(reinterpret_cast<const std::uint8_t*>("C:\\x\"y\""), 8)));
  // Names match regardless of case, so this replaces the first value in place. The hive keeps two
  // keys, and the first still has two values in their old order.
  ASSERT_TRUE(emu::WriteRegistryDword("CONTROL PANEL\\desktop", "SCREENSAVEUSEPASSWORD", 0));

  emu::RegistryHive hive = emu::LoadRegistry().value();
  // Compares the text after one more parse and format, so anything lost or reordered on the way
  // would show.
  EXPECT_EQ(emu::FormatRegistry(emu::ParseRegistry(emu::FormatRegistry(hive))), emu::FormatRegistry(hive));
  ASSERT_EQ(hive.size(), 2u);
  ASSERT_EQ(hive[0].values.size(), 2u);
  EXPECT_EQ(hive[0].values[0].data, (std::vector<std::uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(hive[0].values[1].type, 0x1234u);
  EXPECT_EQ(hive[0].values[1].data, (std::vector<std::uint8_t>{0xff, 0, 0x10}));
  // Reads the data as a C string, which works because the 8 bytes written include the terminator
  // after the 7 characters.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(hive[1].values[0].data.data())), "C:\\x\"y\"");
}

TEST_F(Registry, WriterLeavesAFileItCannotReadAlone) {
  std::filesystem::create_directories(emu::RegistryFilePath());  // not a file: unreadable
  // The writer has to load the old values before it can keep them. When that fails it gives up,
  // since writing just the new value would discard the rest.
  EXPECT_FALSE(emu::WriteRegistryDword("Control Panel\\Desktop", "ScreenSaveUsePassword", 1));
  EXPECT_TRUE(std::filesystem::is_directory(emu::RegistryFilePath()));
}

}  // namespace
