// The parsing and editing rules of profile files, from the shared tables.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/win32.h"
#include "tests/support/kernel_profile_cases.h"
#include "tests/support/temp_home.h"

namespace {

class ProfileRules : public testing::Test {
 protected:
  TempHome home;
  // The name includes a folder, so it is used as given and not looked up in the Windows directory.
  std::string file = (home.root() / "case.ini").string();
};

TEST_F(ProfileRules, ReadTable) {
  for (const ProfileReadCase& row : kProfileReadCases) {
    SCOPED_TRACE(row.what);
    TempHome::Write(file, row.file);
    EXPECT_EQ(win::GetPrivateProfileIntA("S", "K", 77, file.c_str()), row.number);
    // Filled beforehand so that a call which leaves the buffer alone shows up in the comparison.
    char text[64] = "unwritten";
    win::DWORD length = win::GetPrivateProfileStringA("S", "K", "none", text, sizeof text, file.c_str());
    EXPECT_STREQ(text, row.text);
    EXPECT_EQ(length, std::strlen(row.text));
  }
}

TEST_F(ProfileRules, WriteTable) {
  for (const ProfileWriteCase& row : kProfileWriteCases) {
    SCOPED_TRACE(row.what);
    // Each row starts without a file, and a null before keeps it so. A null after means that the
    // call reports success and still creates no file.
    std::filesystem::remove(file);
    if (row.before != nullptr) TempHome::Write(file, row.before);
    EXPECT_TRUE(win::WritePrivateProfileStringA("S", row.key, row.text, file.c_str()));
    if (row.after == nullptr) {
      EXPECT_FALSE(std::filesystem::exists(file));
    } else {
      EXPECT_EQ(TempHome::Read(file), row.after);
    }
  }
}

TEST_F(ProfileRules, MissingFileGivesDefaults) {
  // The default comes back as an unsigned 32-bit number: 4294967296 - 3 = 4294967293.
  EXPECT_EQ(win::GetPrivateProfileIntA("S", "K", -3, file.c_str()), 4294967293u);
  char text[16];
  EXPECT_EQ(win::GetPrivateProfileStringA("S", "K", "dflt  ", text, sizeof text, file.c_str()), 4u);
  EXPECT_STREQ(text, "dflt");  // trailing blanks of the default are dropped
  // A null default acts as an empty string.
  EXPECT_EQ(win::GetPrivateProfileStringA("S", "K", nullptr, text, sizeof text, file.c_str()), 0u);
  EXPECT_STREQ(text, "");
}

TEST_F(ProfileRules, StringIsCutToTheBuffer) {
  TempHome::Write(file, "[S]\nK=abcdef\n");
  char text[4] = "xyz";
  // Four bytes hold three characters and the terminator, and the result counts only the
  // characters.
  EXPECT_EQ(win::GetPrivateProfileStringA("S", "K", "", text, 4, file.c_str()), 3u);
  EXPECT_STREQ(text, "abc");
  EXPECT_EQ(win::GetPrivateProfileStringA("S", "K", "", text, 0, file.c_str()), 0u);
  EXPECT_STREQ(text, "abc");  // a capacity of 0 writes nothing
}

// Some implementations cut the last character of a quoted value that just
// fits; here it is whole, as a number too.
TEST_F(ProfileRules, QuotedValueThatJustFitsIsWhole) {
  // The quotes take no room in the buffer: ab and its terminator fill the 3 bytes exactly. In N
  // the 7 is the last character, so losing it would leave only zeros and give 0.
  TempHome::Write(file, "[S]\nK=\"ab\"\nN=\"  000000000000000000000000007\"\n");
  char text[3];
  EXPECT_EQ(win::GetPrivateProfileStringA("S", "K", "", text, sizeof text, file.c_str()), 2u);
  EXPECT_STREQ(text, "ab");
  EXPECT_EQ(win::GetPrivateProfileIntA("S", "N", 77, file.c_str()), 7u);
}

TEST_F(ProfileRules, ListTable) {
  for (const ProfileListCase& row : kProfileListCases) {
    SCOPED_TRACE(row.what);
    TempHome::Write(file, row.file);
    EXPECT_EQ(ListedNames(row.section, file.c_str()), row.names);
  }
}

TEST_F(ProfileRules, ListIsCutToTheBuffer) {
  TempHome::Write(file, "[S]\nK=1\nJ=2\n");
  // The whole list would take five bytes: K, NUL, J, NUL and a closing NUL. With four, J gives way
  // to the terminators, and the result 2 counts K with its own NUL.
  char list[4];
  // The last name that fits is cut, and two terminators follow.
  EXPECT_EQ(win::GetPrivateProfileStringA("S", nullptr, "", list, 4, file.c_str()), 2u);
  EXPECT_EQ(std::string(list, 4), std::string("K\0\0\0", 4));
}

TEST_F(ProfileRules, BadArgumentsWriteNothing) {
  TempHome::Write(file, "[S]\nK=1\n");
  // Written as it stands, this text would add a section T to the file. A line break in a value or
  // section name therefore makes the write fail before the file is touched.
  EXPECT_FALSE(win::WritePrivateProfileStringA("S", "K", "2\n[T]\nX=1", file.c_str()));
  EXPECT_FALSE(win::WritePrivateProfileStringA("S\r\n", "K", "2", file.c_str()));
  EXPECT_FALSE(win::WritePrivateProfileStringA(nullptr, "K", "2", file.c_str()));
  EXPECT_FALSE(win::WritePrivateProfileStringA("S", "K", "2", nullptr));
  EXPECT_FALSE(win::WritePrivateProfileStringA("S", "K", "2", ""));
  EXPECT_EQ(TempHome::Read(file), "[S]\nK=1\n");
  EXPECT_TRUE(win::WritePrivateProfileStringA(nullptr, nullptr, nullptr, file.c_str()));  // "flush"
  // Reading is more lenient than writing: a null section or key simply gives the default.
  EXPECT_EQ(win::GetPrivateProfileIntA(nullptr, "K", 9, file.c_str()), 9u);
  EXPECT_EQ(win::GetPrivateProfileIntA("S", nullptr, 9, file.c_str()), 9u);
}

}  // namespace
