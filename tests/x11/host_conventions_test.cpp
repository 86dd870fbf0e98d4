/*
 * Checks how program arguments and a screen saver window string become a start request: a tail to
 * run with, a refusal with its reason, or a call for help or the version. Read hands each table
 * row to ReadHostConventions with a callback that returns a fixed root id, so no X server is
 * needed. The last test calls ReadHostConventions directly, with a callback that records whether
 * it ran.
 */
#include "platform/emu/startup/host_conventions.h"

#include <gtest/gtest.h>

namespace startup {
namespace {

using Kind = StartRequest::Kind;
// 953 in decimal, the id expected where -root has no window string to go by.
constexpr unsigned long kRoot = 0x3B9;

StartRequest Read(const std::vector<std::string>& arguments, const char* screenSaverWindow = nullptr) {
  return ReadHostConventions(arguments, screenSaverWindow, [] { return kRoot; });
}

// Ids may come in decimal or hex but leave in decimal: 0x1a00003 is 26 * 1048576 + 3 = 27262979. A
// null and an empty window string count alike for -root.
TEST(HostConventions, WindowOptionsBecomeThePreviewTail) {
  struct Case {
    std::vector<std::string> arguments;
    const char* screenSaverWindow;
    const char* tail;
  } cases[] = {
      {{"-window-id", "12345"}, nullptr, "/p 12345"},
      {{"--window-id", "0x1a00003"}, nullptr, "/p 27262979"},
      {{"--window-id", "0XFF"}, nullptr, "/p 255"},
      {{"-root"}, "0x200001", "/p 2097153"},
      {{"--root"}, "4194305", "/p 4194305"},
      {{"-root"}, nullptr, "/p 953"},  // the root window itself
      {{"-root"}, "", "/p 953"},
      {{"/s"}, nullptr, "/s"},
      {{"/p", "77"}, "0x5", "/p 77"},  // the saver's own modes go on unchanged
      {{}, nullptr, ""},
  };
  for (const Case& c : cases) {
    StartRequest request = Read(c.arguments, c.screenSaverWindow);
    EXPECT_EQ(request.kind, Kind::kRun) << c.tail << " " << request.error;
    EXPECT_EQ(request.tail, c.tail);
  }
}

// 0x100000000 is one more than 32 bits hold, and the long run of nines exceeds 64 bits too, so an
// id that wrapped round would be caught here.
TEST(HostConventions, BadWindowIdsAreRefusedWithTheReason) {
  struct Case {
    std::vector<std::string> arguments;
    const char* screenSaverWindow;
    const char* says;
  } cases[] = {
      {{"-window-id"}, nullptr, "needs a window id"},
      {{"-window-id", "0"}, nullptr, "not a window id: '0'"},
      {{"-window-id", "12ab"}, nullptr, "not a window id"},
      {{"-window-id", "0x"}, nullptr, "not a window id"},
      {{"-window-id", "-5"}, nullptr, "not a window id"},
      {{"-window-id", "0x100000000"}, nullptr, "not a window id"},
      {{"-window-id", "99999999999999999999999"}, nullptr, "not a window id"},
      {{"-window-id", "5", "6"}, nullptr, "unexpected argument '6'"},
      {{"-root"}, "junk", "XSCREENSAVER_WINDOW is not a window id: 'junk'"},
      {{"-root", "-s"}, nullptr, "unexpected argument '-s'"},
  };
  for (const Case& c : cases) {
    StartRequest request = Read(c.arguments, c.screenSaverWindow);
    EXPECT_EQ(request.kind, Kind::kBadArguments) << c.says;
    // A substring match, so a row may give just part of the message.
    EXPECT_NE(request.error.find(c.says), std::string::npos) << request.error;
  }
}

TEST(HostConventions, HelpAndVersionNeedNoDisplay) {
  bool askedForRoot = false;
  auto root = [&] {
    askedForRoot = true;
    return kRoot;
  };
  for (const char* option : {"--help", "-help", "-h"}) {
    EXPECT_EQ(ReadHostConventions({option}, nullptr, root).kind, Kind::kHelp) << option;
  }
  EXPECT_EQ(ReadHostConventions({"--version"}, nullptr, root).kind, Kind::kVersion);
  // One flag serves all four calls: a root lookup in any of them fails here.
  EXPECT_FALSE(askedForRoot);
  EXPECT_NE(UsageText().find("-window-id"), std::string::npos);
}

}  // namespace
}  // namespace startup
