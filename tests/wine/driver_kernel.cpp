// The kernel calls through our forwarders, on the real platform.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/win32.h"
#include "platform/windows/testing.h"

// Calls a few kernel and registry functions directly and compares their results with exact values,
// or with a range where real time is involved. The tests share no state. The profile test removes
// its file before and after, and the registry test writes the value it reads, so they can run in
// any order.
TEST(Kernel, TicksFollowTheRealClock) {
  const win::DWORD before = win::GetTickCount();
  win::Sleep(100);
  // The unsigned difference stays right even if the tick count wraps to zero between the two
  // readings.
  const win::DWORD elapsed = win::GetTickCount() - before;
  EXPECT_GE(elapsed, 80u);  // the tick count moves in steps of up to 16 ms
  EXPECT_LT(elapsed, 10000u);
}

TEST(Kernel, WsprintfFormatsEveryArgumentInTurn) {
  char buffer[64];
  const int length = win::wsprintfA(buffer, "%u|%d|%s|%x", 4294967295u, -5, "abc", 0xBEEFu);
  EXPECT_STREQ(buffer, "4294967295|-5|abc|beef");
  // The length leaves out the terminator: 10 + 2 + 3 + 4 characters and three bars make 22.
  EXPECT_EQ(length, 22);
}

TEST(Kernel, ProfileValuesAreWrittenReadAndRemoved) {
  const std::string file = (std::filesystem::temp_directory_path() / "quellix-profile-test.ini").string();
  std::filesystem::remove(file);
  ASSERT_TRUE(win::WritePrivateProfileStringA("Screen Saver.Test", "Speed", "17", file.c_str()));
  ASSERT_TRUE(win::WritePrivateProfileStringA("Screen Saver.Test", "Type", "shape", file.c_str()));
  char text[32];
  EXPECT_EQ(
      win::GetPrivateProfileStringA("Screen Saver.Test", "Type", "none", text, sizeof text, file.c_str()),
      5u);
  EXPECT_STREQ(text, "shape");
  EXPECT_EQ(win::GetPrivateProfileIntA("Screen Saver.Test", "Speed", -1, file.c_str()), 17u);
  EXPECT_EQ(win::GetPrivateProfileIntA("Screen Saver.Test", "Missing", 9, file.c_str()), 9u);
  // A null text removes the key, so the next read gives its default of 3 and no longer 17.
  ASSERT_TRUE(win::WritePrivateProfileStringA("Screen Saver.Test", "Speed", nullptr, file.c_str()));
  EXPECT_EQ(win::GetPrivateProfileIntA("Screen Saver.Test", "Speed", 3, file.c_str()), 3u);
  std::filesystem::remove(file);
}

TEST(Kernel, RegistryValueIsReadWithItsTypeAndSize) {
  ASSERT_TRUE(wintest::SetUserDword("Software\\Quellix Tests", "Answer", 0x01020304u));
  win::HKEY key = nullptr;
  ASSERT_EQ(win::RegOpenKeyA(win::HKEY_CURRENT_USER, "Software\\Quellix Tests", &key), win::ERROR_SUCCESS);
  win::DWORD type = 0, value = 0, size = sizeof value;
  EXPECT_EQ(win::RegQueryValueExA(key, "Answer", nullptr, &type, reinterpret_cast<win::BYTE*>(&value), &size),
            win::ERROR_SUCCESS);
  EXPECT_EQ(type, win::REG_DWORD);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(value, 0x01020304u);
  win::BYTE small[2];
  // The size goes in as the room and comes out as the length, so it is set again: 2 bytes cannot
  // hold the 4 of a DWORD.
  size = sizeof small;
  EXPECT_EQ(win::RegQueryValueExA(key, "Answer", nullptr, nullptr, small, &size), win::ERROR_MORE_DATA);
  EXPECT_EQ(win::RegQueryValueExA(key, "Missing", nullptr, nullptr, nullptr, nullptr),
            win::ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(win::RegCloseKey(key), win::ERROR_SUCCESS);
}
