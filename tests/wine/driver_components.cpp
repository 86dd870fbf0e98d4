// Components loaded by name: the two that check and change the screen-saver
// password come from the system folder only, whatever lies elsewhere.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "platform/windows/testing.h"
#include "tests/wine/test_windows.h"

namespace {

namespace fs = std::filesystem;

win::BOOL(WINAPI* FindVerifier(win::HMODULE module))(win::HWND) {
  return reinterpret_cast<win::BOOL(WINAPI*)(win::HWND)>(
      reinterpret_cast<void (*)()>(win::GetProcAddress(module, "VerifyScreenSavePwd")));
}

// Plants copies of the test component and takes them away again.
class Components : public ::testing::Test {
 protected:
  void Plant(const std::string& path) {
    fs::copy_file(wintest::ProgramFolder() + "PASSWORD.CPL", path, fs::copy_options::overwrite_existing);
    planted.push_back(path);
  }
  void TearDown() override {
    for (const std::string& path : planted) fs::remove(path);
  }
  std::vector<std::string> planted;
};

TEST_F(Components, PasswordComponentsAreNeverTakenFromTheProgramOrTheCurrentFolder) {
  for (const std::string& folder : {wintest::ProgramFolder(), fs::current_path().string() + "\\"}) {
    Plant(folder + "MPR.DLL");
  }
  Plant(fs::current_path().string() + "\\PASSWORD.CPL");
  // Named by its path, the planted file does load: it is a real threat. (Wine
  // prefers its own MPR.DLL even then, so that name shows it on Windows only.)
  win::HMODULE byPath = win::LoadLibraryA((fs::current_path().string() + "\\PASSWORD.CPL").c_str());
  ASSERT_NE(byPath, nullptr);
  EXPECT_NE(FindVerifier(byPath), nullptr);
  win::FreeLibrary(byPath);

  for (const char* name : {"PASSWORD.CPL", "password.cpl", "MPR.DLL", "mpr.dll"}) {
    SCOPED_TRACE(name);
    win::HMODULE module = win::LoadLibraryA(name);
    if (module == nullptr) continue;  // none in the system folder
    EXPECT_EQ(FindVerifier(module), nullptr);
    win::FreeLibrary(module);
  }
}

TEST_F(Components, PasswordComponentIsLoadedFromTheSystemFolder) {
  Plant(wintest::SystemFolder() + "PASSWORD.CPL");
  win::HMODULE module = win::LoadLibraryA("PASSWORD.CPL");
  ASSERT_NE(module, nullptr);
  const auto verify = FindVerifier(module);
  ASSERT_NE(verify, nullptr);
  _putenv("QUELLIX_TEST_PASSWORD=accept");
  EXPECT_TRUE(verify(nullptr));
  _putenv("QUELLIX_TEST_PASSWORD=refuse");
  EXPECT_FALSE(verify(nullptr));
  EXPECT_TRUE(win::FreeLibrary(module));
}

TEST_F(Components, OtherComponentsAreLoadedAsNamed) {
  Plant(wintest::ProgramFolder() + "QUELLIXTEST.DLL");
  win::HMODULE module = win::LoadLibraryA("QUELLIXTEST.DLL");
  ASSERT_NE(module, nullptr);
  EXPECT_NE(FindVerifier(module), nullptr);
  win::FreeLibrary(module);
  EXPECT_EQ(win::GetModuleHandleA("QUELLIXTEST.DLL"), nullptr);  // unloaded again
}

// The saver's start-up keeps the process's search to the system folder: a DLL
// planted in its current folder, beside it or in a folder of PATH is not
// found by name, while the same file in the system folder is.
TEST_F(Components, ProgramsOfTheStartUpFindDllsByNameInTheSystemFolderOnly) {
  const fs::path current = testwindows::EmptyFolder("quellix-dll-current");
  const fs::path onPath = testwindows::EmptyFolder("quellix-dll-path");
  const std::string path = std::getenv("PATH");
  _putenv(("PATH=" + onPath.string() + ";" + path).c_str());  // the programs started inherit it
  for (const std::string& folder :
       {current.string() + "\\", onPath.string() + "\\", wintest::ProgramFolder()})
    Plant(folder + "QUELLIXPLANTED.DLL");
  win::HMODULE here = win::LoadLibraryA("QUELLIXPLANTED.DLL");  // this process searches as usual
  EXPECT_NE(here, nullptr);
  win::FreeLibrary(here);

  wintest::Process planted("dll_search_probe.exe", "QUELLIXPLANTED.DLL", current.string());
  EXPECT_EQ(planted.WaitForExit(testwindows::kPatience), 0u);
  Plant(wintest::SystemFolder() + "QUELLIXPLANTED.DLL");
  wintest::Process system("dll_search_probe.exe", "QUELLIXPLANTED.DLL", current.string());
  EXPECT_EQ(system.WaitForExit(testwindows::kPatience), 1u);
  _putenv(("PATH=" + path).c_str());
}

}  // namespace
