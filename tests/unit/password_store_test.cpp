#include <sys/stat.h>

#include <filesystem>

#include "tests/unit/password_fixture.h"

namespace {

namespace fs = std::filesystem;

using PasswordStore = PasswordWorld;

mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST_F(PasswordStore, WithoutAPasswordOnlyTheEmptyEntryMatches) {
  EXPECT_TRUE(Matches(""));
  EXPECT_FALSE(Matches("anything"));
  EXPECT_FALSE(fs::exists(home_.home()));  // asking writes nothing
}

TEST_F(PasswordStore, AStoredPasswordMatchesExactlyItself) {
  SetPassword("Corr3ct horse");
  EXPECT_TRUE(Matches("Corr3ct horse"));
  for (const char* other : {"", "corr3ct horse", "Corr3ct hors", "Corr3ct horse ", "x"})
    EXPECT_FALSE(Matches(other)) << other;
  SetPassword("second");
  EXPECT_TRUE(Matches("second"));
  EXPECT_FALSE(Matches("Corr3ct horse"));
}

TEST_F(PasswordStore, OnlyASaltedArgon2idHashIsKeptPrivateToTheUser) {
  SetPassword("hunter2hunter2");
  fs::path file = components::PasswordFilePath();
  EXPECT_EQ(file.parent_path(), home_.home());
  std::string first = TempHome::Read(file);
  EXPECT_EQ(first.rfind("$argon2id$", 0), 0u) << first;
  EXPECT_EQ(ModeOf(file), 0600u);
  EXPECT_EQ(ModeOf(home_.home()), 0700u);
  SetPassword("hunter2hunter2");
  EXPECT_NE(TempHome::Read(file), first);  // a new salt every time
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(home_.home())) {
    if (entry.is_regular_file()) {
      EXPECT_EQ(TempHome::Read(entry.path()).find("hunter2"), std::string::npos) << entry.path();
    }
  }
}

TEST_F(PasswordStore, WiderPermissionsOfAnEarlierFolderAndFileAreTightened) {
  fs::create_directories(home_.home());
  chmod(home_.home().c_str(), 0755);
  TempHome::Write(components::PasswordFilePath(), "old\n");
  chmod(components::PasswordFilePath().c_str(), 0644);
  SetPassword("pw");
  EXPECT_EQ(ModeOf(home_.home()), 0700u);
  EXPECT_EQ(ModeOf(components::PasswordFilePath()), 0600u);
}

// A damaged file must neither unlock the saver nor count as "no password".
TEST_F(PasswordStore, AFileWithoutAValidHashMatchesNothing) {
  for (const char* text : {"", "\n", "plain\n", "$argon2id$v=19$m=65536,t=2,p=1$broken\n"}) {
    TempHome::Write(components::PasswordFilePath(), text);
    EXPECT_FALSE(Matches("")) << text;
    EXPECT_FALSE(Matches("plain")) << text;
  }
}

TEST_F(PasswordStore, AStoreThatCannotWriteSaysSo) {
  fs::path blocked = home_.root() / "file";
  TempHome::Write(blocked, "not a folder");
  setenv("QUELLIX_HOME", (blocked / "home").c_str(), 1);
  components::SecretText password;
  password.Assign("new");
  EXPECT_FALSE(components::StorePassword(password));
  setenv("QUELLIX_HOME", home_.home().c_str(), 1);
  EXPECT_FALSE(fs::exists(home_.home()));
}

}  // namespace
