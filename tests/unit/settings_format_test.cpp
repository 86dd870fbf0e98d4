// wsprintfA: the conversions the system and its platform layer use.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "platform/win32.h"

namespace {

template <class... Args>
std::string Format(const char* format, Args... args) {
  // Room for the 1023 characters wsprintfA may write and the terminator.
  char buffer[1100];
  int length = win::wsprintfA(buffer, format, args...);
  EXPECT_EQ(length, static_cast<int>(std::strlen(buffer)));
  return buffer;
}

TEST(Wsprintf, Numbers) {
  EXPECT_EQ(Format("%u", 0u), "0");
  EXPECT_EQ(Format("%u", 1000u), "1000");
  EXPECT_EQ(Format("%u", static_cast<win::UINT>(-1)), "4294967295");
  EXPECT_EQ(Format("%lu", static_cast<win::DWORD>(123456)), "123456");
  EXPECT_EQ(Format("%d", -5), "-5");
  EXPECT_EQ(Format("%i", INT_MIN), "-2147483648");
  EXPECT_EQ(Format("%ld", static_cast<win::LONG>(-70000)), "-70000");
  EXPECT_EQ(Format("%hd", 65535), "-1");
  // Only the low 16 bits count: 65540 is 65536 + 4.
  EXPECT_EQ(Format("%hu", 65540), "4");
  // Zero gets no 0X prefix.
  EXPECT_EQ(Format("%x %X %#x %#X", 255u, 255u, 255u, 0u), "ff FF 0xff 0");
  // The width counts the sign, and zeros go between it and the digits: -42 in five places is
  // -0042.
  EXPECT_EQ(Format("[%5d|%-5d|%05d|%.3d|%05d]", 42, 42, 42, 7, -42), "[   42|42   |00042|007|-0042]");
}

TEST(Wsprintf, TextAndLiterals) {
  EXPECT_EQ(Format("%s=%u", "Vertices", 3u), "Vertices=3");
  EXPECT_EQ(Format("[%6s|%-6s|%.2s]", "ab", "ab", "abc"), "[    ab|ab    |ab]");
  EXPECT_EQ(Format("%s", static_cast<const char*>(nullptr)), "(null)");
  EXPECT_EQ(Format("%c%c", 'o', 'k'), "ok");
  // An unknown conversion loses its percent sign and keeps its letter.
  EXPECT_EQ(Format("100%% %q"), "100% q");
  EXPECT_EQ(Format("ends with %"), "ends with ");
}

TEST(Wsprintf, OutputStopsAt1023Characters) {
  std::string longText(2000, 'a');
  EXPECT_EQ(Format("%s", longText.c_str()), std::string(1023, 'a'));
  // The width is too large for a 32-bit int; the padding alone fills the 1023 characters and the
  // digit is cut off.
  EXPECT_EQ(Format("%99999999999d", 1), std::string(1023, ' '));
}

}  // namespace
