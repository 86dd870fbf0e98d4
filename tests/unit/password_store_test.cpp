/*
 * Exercises storing and matching the screen-saver password against real files in a temporary home
 * folder. Tests set a password through the fixture or put a file in its place by hand, then ask
 * Matches and inspect modes, owners and contents on disk. The distinction running through them is
 * between no file, where the empty entry matches, and a file or folder that is damaged or open to
 * others, where nothing does.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "tests/unit/password_fixture.h"

namespace {

namespace fs = std::filesystem;

using PasswordStore = PasswordWorld;

mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  // The mask keeps the set-id and sticky bits beside the nine permission bits, so a stray one
  // fails the comparison as well.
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
  // Near misses: empty, other case, one character short, one trailing blank, and something
  // unrelated.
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
  // rfind with position 0 can only match at the start, so this is a prefix test.
  EXPECT_EQ(first.rfind("$argon2id$", 0), 0u) << first;
  EXPECT_EQ(ModeOf(file), 0600u);
  EXPECT_EQ(ModeOf(home_.home()), 0700u);
  SetPassword("hunter2hunter2");
  EXPECT_NE(TempHome::Read(file), first);  // a new salt every time
  // Looks through the whole home folder, so a copy of the password left in some other file is
  // found too. Half of the repeated word is enough to match.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(home_.home())) {
    if (entry.is_regular_file()) {
      EXPECT_EQ(TempHome::Read(entry.path()).find("hunter2"), std::string::npos) << entry.path();
    }
  }
}

TEST_F(PasswordStore, WiderPermissionsOfAnEarlierFolderAndFileAreTightened) {
  fs::create_directories(home_.home());
  // chmod sets the mode exactly, whereas the mode at creation depends on the umask.
  chmod(home_.home().c_str(), 0755);
  TempHome::Write(components::PasswordFilePath(), "old\n");
  chmod(components::PasswordFilePath().c_str(), 0644);
  SetPassword("pw");
  EXPECT_EQ(ModeOf(home_.home()), 0700u);
  EXPECT_EQ(ModeOf(components::PasswordFilePath()), 0600u);
}

// Whatever stood at the file's place, the new hash is the user's alone.
TEST_F(PasswordStore, TheNewHashIsPrivateAlsoInPlaceOfALinkToAWiderFile) {
  // Writing through the link would change this file and leave the hash readable with mode 0644;
  // the checks below tell replacing the link from following it.
  fs::path wide = home_.root() / "wide";
  TempHome::Write(wide, "shared\n");
  chmod(wide.c_str(), 0644);
  fs::create_directories(home_.home());
  fs::create_symlink(wide, components::PasswordFilePath());
  SetPassword("pw");
  EXPECT_FALSE(fs::is_symlink(components::PasswordFilePath()));
  EXPECT_EQ(ModeOf(components::PasswordFilePath()), 0600u);
  EXPECT_EQ(TempHome::Read(wide), "shared\n") << "the link's target was written";
  EXPECT_TRUE(Matches("pw"));
}

// Another user who may write the folder or the file could have set the
// password, or removed it: then nothing is accepted, and stderr says why.
TEST_F(PasswordStore, NothingMatchesWhileAnotherUserMayHaveWrittenIt) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    const char* said;
  };
  // The lambdas below capture these by reference, so they have to outlive the table.
  const std::string folder = home_.home(), file = components::PasswordFilePath();
  std::vector<Case> cases = {
      {"folder writable by others", [&] { chmod(folder.c_str(), 0777); }, "may be written by other users"},
      {"folder writable by its group", [&] { chmod(folder.c_str(), 0770); }, "may be written by other users"},
      {"file writable by others", [&] { chmod(file.c_str(), 0666); }, "may be written by other users"},
  };
  // Giving a file to another user needs root, so these cases are added only then.
  if (geteuid() == 0) {
    cases.push_back({"folder of another user", [&] { ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0); },
                     "belongs to another user"});
    cases.push_back({"file of another user", [&] { ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0); },
                     "belongs to another user"});
  }
  for (bool withPassword : {true, false}) {
    for (const Case& c : cases) {
      // Without a password there is no file to change; such cases are recognised by the first word
      // of their description.
      if (!withPassword && std::string(c.what).rfind("file", 0) == 0) continue;
      SCOPED_TRACE(std::string(c.what) + (withPassword ? ", password set" : ", none set"));
      // A fresh folder for each case, or the mode and owner set by the one before would carry
      // over.
      fs::remove_all(folder);
      if (withPassword) {
        SetPassword("pw");
      } else {
        fs::create_directories(folder);
      }
      // Comes after SetPassword, which would tighten the permissions again.
      c.arrange();
      testing::internal::CaptureStderr();
      // With none set the empty entry would normally match, so the refusal can only come from the
      // arranged folder.
      EXPECT_FALSE(Matches(withPassword ? "pw" : ""));
      std::string said = testing::internal::GetCapturedStderr();
      EXPECT_NE(said.find("no password is accepted"), std::string::npos) << said;
      EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
  }
}

// A damaged file must neither unlock the saver nor count as "no password".
TEST_F(PasswordStore, AFileWithoutAValidHashMatchesNothing) {
  // The last text begins like a real hash but is cut short, so checking the prefix alone would not
  // be enough.
  for (const char* text : {"", "\n", "plain\n", "$argon2id$v=19$m=65536,t=2,p=1$broken\n"}) {
    TempHome::Write(components::PasswordFilePath(), text);
    EXPECT_FALSE(Matches("")) << text;
    EXPECT_FALSE(Matches("plain")) << text;
  }
}

TEST_F(PasswordStore, AStoreThatCannotWriteSaysSo) {
  // A regular file where a parent folder is needed stops even root, which permission bits would
  // not.
  fs::path blocked = home_.root() / "file";
  TempHome::Write(blocked, "not a folder");
  setenv("QUELLIX_HOME", (blocked / "home").c_str(), 1);
  components::SecretText password;
  password.Assign("new");
  EXPECT_FALSE(components::StorePassword(password));
  setenv("QUELLIX_HOME", home_.home().c_str(), 1);
  // The failed store must not have fallen back to the fixture's own home.
  EXPECT_FALSE(fs::exists(home_.home()));
}

}  // namespace
