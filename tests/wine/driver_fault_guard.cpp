// The fault guard: a fault that nothing handles runs the system's handler and
// ends the process with FAULT_EXIT_CODE; without the guard it does neither.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/win32.h"
#include "platform/windows/testing.h"
#include "tests/wine/test_windows.h"

namespace {

namespace fs = std::filesystem;

TEST(FaultGuard, TellsTheSystemAndEndsWithItsExitCode) {
  const struct {
    const char* how;
    bool guarded;
  } cases[] = {{"access", true}, {"overflow", true}, {"removed", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    const fs::path folder = testwindows::EmptyFolder("quellix-fault");
    wintest::Process probe("fault_probe.exe", c.how, folder.string());
    ASSERT_TRUE(probe.Started());
    const auto code = probe.WaitForExit(60000);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code == win::DWORD(win::FAULT_EXIT_CODE), c.guarded) << *code;
    EXPECT_EQ(fs::exists(folder / "told.txt"), c.guarded);
    fs::remove_all(folder);
  }
}

}  // namespace
