// The rules of profile files that our Linux implementation follows, against
// the platform's own implementation: the shared tables, row by row. The
// platform lays a file out its own way (CRLF, no blank lines), so files are
// compared by their lines of text.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/win32.h"
#include "tests/support/kernel_profile_cases.h"

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The file's non-empty lines, each ended by "\n"; "<none>" without a file.
std::string TextLines(const char* text) {
  if (text == nullptr) return "<none>";
  std::istringstream in(text);
  std::string lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines += line + "\n";
  }
  return lines;
}

std::string FileLines(const fs::path& path) {
  if (!fs::exists(path)) return "<none>";
  std::ostringstream bytes;
  bytes << std::ifstream(path, std::ios::binary).rdbuf();
  return TextLines(bytes.str().c_str());
}

class ProfileRules : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder);
    fs::remove(file);
  }
  void TearDown() override { fs::remove_all(folder); }
  fs::path folder = fs::temp_directory_path() / "quellix-profile-rules";
  std::string file = (folder / "case.ini").string();
};

TEST_F(ProfileRules, ReadTableAsThePlatformReads) {
  for (const ProfileReadCase& row : kProfileReadCases) {
    WriteFile(file, row.file);
    const unsigned number = win::GetPrivateProfileIntA("S", "K", 77, file.c_str());
    char text[64] = "unwritten";
    const win::DWORD length =
        win::GetPrivateProfileStringA("S", "K", "none", text, sizeof text, file.c_str());
    EXPECT_EQ(std::to_string(number) + " \"" + std::string(text, length) + "\"",
              std::to_string(row.number) + " \"" + row.text + "\"")
        << row.what;
  }
}

TEST_F(ProfileRules, WriteTableAsThePlatformWrites) {
  for (const ProfileWriteCase& row : kProfileWriteCases) {
    fs::remove(file);
    if (row.before != nullptr) WriteFile(file, row.before);
    EXPECT_TRUE(win::WritePrivateProfileStringA("S", row.key, row.text, file.c_str())) << row.what;
    EXPECT_EQ(FileLines(file), TextLines(row.after)) << row.what;
  }
}

TEST_F(ProfileRules, ListTableAsThePlatformLists) {
  for (const ProfileListCase& row : kProfileListCases) {
    WriteFile(file, row.file);
    EXPECT_EQ(ListedNames(row.section, file.c_str()), row.names) << row.what;
  }
}

}  // namespace
