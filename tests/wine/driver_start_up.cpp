// The process start-up: what the entry is handed, and what becomes of its result.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/windows/command_tail.h"
#include "platform/windows/testing.h"
#include "tests/wine/test_windows.h"

namespace {

TEST(CommandTail, IsWhatFollowsTheProgramNameAndTheBlanksAfterIt) {
  struct Case {
    const char* commandLine;
    const char* tail;
  };
  const Case cases[] = {
      {"quellix.scr /s", "/s"},
      {"\"C:\\Program Files\\quellix.scr\" /p 123", "/p 123"},
      {"\"C:\\a b\\quellix.scr\"/c:42", "/c:42"},  // nothing needs to follow the closing quote
      {"quellix.scr \t\x01 -S x  ", "-S x  "},     // blanks and control characters before the tail only
      {"quellix.scr", ""},
      {"\"quellix.scr\"", ""},
      {"\"unterminated /s", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine);
    EXPECT_STREQ(windows::CommandTail(c.commandLine), c.tail);
  }
}

TEST(StartUp, EntryGetsItsModuleAndTheTailAndItsResultIsTheExitCode) {
  const std::filesystem::path folder = testwindows::EmptyFolder("quellix-entry");
  wintest::Process echo("entry_echo.exe", "  /p  1234", folder.string());
  ASSERT_TRUE(echo.Started());
  EXPECT_EQ(echo.WaitForExit(30000), 42u);
  std::ostringstream tail;
  tail << std::ifstream(folder / "entry.txt", std::ios::binary).rdbuf();
  EXPECT_EQ(tail.str(), "/p  1234");
  std::filesystem::remove_all(folder);
}

}  // namespace
