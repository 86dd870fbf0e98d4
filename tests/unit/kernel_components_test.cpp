/*
 * Checks the emulated library calls, which find components in a table that tests fill and not on
 * disk, and the system parameter for a running screen saver. The fixture empties the table of test
 * entries and adds one component; the tests then load, look up, call and free it. Load counts
 * belong to the table, so each test relies on the reset before it.
 */
#include <gtest/gtest.h>

#include "platform/emu/testing.h"
#include "platform/win32.h"

namespace {

using namespace win;

// Returns 7, not TRUE, so the caller can tell that its call reached this very function.
BOOL WINAPI Verify(HWND) { return 7; }

class Components : public ::testing::Test {
 protected:
  void SetUp() override {
    emu::ResetComponents();
    emu::AddComponent("PASSWORD.CPL", {emu::Export("VerifyScreenSavePwd", &Verify)});
  }
};

TEST_F(Components, LoadFindsByNameInAnyCaseAndCallsThrough) {
  HMODULE module = LoadLibraryA("password.cpl");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(GetModuleHandleA("PASSWORD.CPL"), module);
  auto verify = emu::AsFunction<BOOL WINAPI(HWND)>(GetProcAddress(module, "VerifyScreenSavePwd"));
  ASSERT_NE(verify, nullptr);
  EXPECT_EQ(verify(nullptr), 7);
  EXPECT_EQ(GetProcAddress(module, "verifyscreensavepwd"), nullptr);  // function names are exact
  EXPECT_EQ(GetProcAddress(module, "Missing"), nullptr);
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(Components, NamesOutsideTheTableFailAndNothingComesFromDisk) {
  emu::AddComponent("MPR.DLL", {});
  // A path fails even if its last part is in the table. "PASSWORD" fails too, since it stands for
  // PASSWORD.DLL, which was not added.
  for (const char* name : std::initializer_list<const char*>{"IMM32.DLL", "PASSWORD", "./PASSWORD.CPL",
                                                             "C:\\WINDOWS\\PASSWORD.CPL", "", nullptr})
    EXPECT_EQ(LoadLibraryA(name), nullptr) << (name ? name : "(null)");
  EXPECT_NE(LoadLibraryA("mpr"), nullptr);  // no extension means .DLL
}

TEST_F(Components, LoadsAreCountedAndOnlyLoadedOnesAreFound) {
  EXPECT_EQ(GetModuleHandleA("PASSWORD.CPL"), nullptr);
  HMODULE first = LoadLibraryA("PASSWORD.CPL");
  EXPECT_EQ(LoadLibraryA("PASSWORD.CPL"), first);
  EXPECT_EQ(emu::ComponentLoadCount("PASSWORD.CPL"), 2);
  EXPECT_TRUE(FreeLibrary(first));
  // Two loads need two frees: after the first the module is still found, after the second its
  // handle is dead for lookups and for FreeLibrary.
  EXPECT_EQ(GetModuleHandleA("PASSWORD.CPL"), first);
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_EQ(GetModuleHandleA("PASSWORD.CPL"), nullptr);
  EXPECT_EQ(GetProcAddress(first, "VerifyScreenSavePwd"), nullptr);
  EXPECT_FALSE(FreeLibrary(first));
  EXPECT_NE(GetModuleHandleA(nullptr), nullptr);  // the program itself
}

TEST_F(Components, ResetDropsWhatTestsAddedAndKeepsBuiltInOnes) {
  // The third argument marks the entry as built in: it survives the reset, but its load count goes
  // back to 0.
  emu::AddComponent("BUILTIN.DLL", {}, true);
  LoadLibraryA("BUILTIN.DLL");
  emu::ResetComponents();
  EXPECT_EQ(LoadLibraryA("PASSWORD.CPL"), nullptr);
  EXPECT_EQ(emu::ComponentLoadCount("BUILTIN.DLL"), 0);
  EXPECT_NE(LoadLibraryA("BUILTIN.DLL"), nullptr);
}

TEST(SystemParameters, ScreenSaverRunningIsSwitchedAndReportsThePreviousState) {
  emu::ResetSystemParameters();
  // Starts as neither TRUE nor FALSE, so the check below proves that the call wrote to it.
  BOOL previous = 5;
  EXPECT_TRUE(SystemParametersInfoA(SPI_SCREENSAVERRUNNING, 1, &previous, 0));
  EXPECT_EQ(previous, FALSE);
  EXPECT_TRUE(emu::ScreenSaverRunning());
  BOOL now = 0;
  EXPECT_TRUE(SystemParametersInfoA(SPI_GETSCREENSAVERRUNNING, 0, &now, 0));
  EXPECT_EQ(now, TRUE);
  EXPECT_TRUE(SystemParametersInfoA(SPI_SCREENSAVERRUNNING, 0, &previous, 0));
  EXPECT_EQ(previous, TRUE);
  EXPECT_FALSE(emu::ScreenSaverRunning());
  // Only the two setting calls count; the query between them does not.
  EXPECT_EQ(emu::ScreenSaverRunningSwitches(), 2);
  EXPECT_FALSE(SystemParametersInfoA(0x1234, 0, nullptr, 0));
}

}  // namespace
