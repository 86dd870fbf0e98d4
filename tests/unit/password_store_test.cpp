/*
 * Tests the password store against real files: what it writes, with which permissions, and when it
 * refuses to accept anything. Tests store with SetPassword, then change the file, its folder or
 * the process's limits, and ask again with Matches. Where the reason for a refusal counts, they
 * call CheckPassword, which gives a verdict and a text. The files lie in the fixture's temporary
 * home, which tables of cases empty themselves between rounds.
 */
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/unit/password_fixture.h"

namespace {

namespace fs = std::filesystem;

using PasswordStore = PasswordWorld;

// Gives the permission bits with setuid, setgid and sticky, without the file type: 0100600 becomes
// 0600. stat follows links, so for a link this is the target's mode. A path that cannot be read
// fails the test and gives 0.
mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// PasswordMatches says yes to the empty entry here, while CheckPassword answers kNoPassword in the
// same state. The two are not interchangeable where a yes unlocks something.
TEST_F(PasswordStore, WithoutAPasswordOnlyTheEmptyEntryMatches) {
  EXPECT_TRUE(Matches(""));
  EXPECT_FALSE(Matches("anything"));
  EXPECT_FALSE(fs::exists(home_.home()));  // asking writes nothing
}

TEST_F(PasswordStore, AStoredPasswordMatchesExactlyItself) {
  SetPassword("Corr3ct horse");
  EXPECT_TRUE(Matches("Corr3ct horse"));
  // Near misses: another case, one character short, one space too many. A hash check that trimmed
  // or cut its input would let one through.
  for (const char* other : {"", "corr3ct horse", "Corr3ct hors", "Corr3ct horse ", "x"})
    EXPECT_FALSE(Matches(other)) << other;
  SetPassword("second");
  EXPECT_TRUE(Matches("second"));
  EXPECT_FALSE(Matches("Corr3ct horse"));
}

TEST_F(PasswordStore, OnlyASaltedArgon2idHashIsKeptPrivateToTheUser) {
  SetPassword("hunter2hunter2");
  fs::path file = password::PasswordFilePath();
  EXPECT_EQ(file.parent_path(), home_.home());
  std::string first = TempHome::Read(file);
  EXPECT_EQ(first.rfind("$argon2id$", 0), 0u) << first;
  EXPECT_EQ(ModeOf(file), 0600u);
  EXPECT_EQ(ModeOf(home_.home()), 0700u);
  SetPassword("hunter2hunter2");
  EXPECT_NE(TempHome::Read(file), first);  // a new salt every time
  // The whole home is searched, not just the password file, so a temporary file left behind is
  // caught as well. Half the password is enough to be found.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(home_.home())) {
    if (entry.is_regular_file()) {
      EXPECT_EQ(TempHome::Read(entry.path()).find("hunter2"), std::string::npos) << entry.path();
    }
  }
}

TEST_F(PasswordStore, WiderPermissionsOfAnEarlierFolderAndFileAreTightened) {
  fs::create_directories(home_.home());
  // chmod sets the wide modes exactly; those given at creation would depend on the umask.
  chmod(home_.home().c_str(), 0755);
  TempHome::Write(password::PasswordFilePath(), "old\n");
  chmod(password::PasswordFilePath().c_str(), 0644);
  SetPassword("pw");
  EXPECT_EQ(ModeOf(home_.home()), 0700u);
  EXPECT_EQ(ModeOf(password::PasswordFilePath()), 0600u);
}

// Whatever stood at the file's place, the new hash is the user's alone.
TEST_F(PasswordStore, TheNewHashIsPrivateAlsoInPlaceOfALinkToAWiderFile) {
  fs::path wide = home_.root() / "wide";
  TempHome::Write(wide, "shared\n");
  chmod(wide.c_str(), 0644);
  fs::create_directories(home_.home());
  fs::create_symlink(wide, password::PasswordFilePath());
  SetPassword("pw");
  // This comes before the mode check, since ModeOf would follow a link. The store has to replace
  // the link itself: writing through it would put the hash into "wide".
  EXPECT_FALSE(fs::is_symlink(password::PasswordFilePath()));
  EXPECT_EQ(ModeOf(password::PasswordFilePath()), 0600u);
  EXPECT_EQ(TempHome::Read(wide), "shared\n") << "the link's target was written";
  EXPECT_TRUE(Matches("pw"));
}

// Another user who may write the folder or the file could have set the
// password, or removed it: then nothing is accepted, and stderr says why.
TEST_F(PasswordStore, NothingMatchesWhileAnotherUserMayHaveWrittenIt) {
  // arrange spoils a folder that is already set up, and said is a part of the message expected on
  // stderr.
  struct Case {
    const char* what;
    std::function<void()> arrange;
    const char* said;
  };
  const std::string folder = home_.home(), file = password::PasswordFilePath();
  std::vector<Case> cases = {
      {"folder writable by others", [&] { chmod(folder.c_str(), 0777); }, "may be written by other users"},
      {"folder writable by its group", [&] { chmod(folder.c_str(), 0770); }, "may be written by other users"},
      {"file writable by others", [&] { chmod(file.c_str(), 0666); }, "may be written by other users"},
  };
  // Giving a file away takes root, so these two cases run only then.
  if (geteuid() == 0) {
    cases.push_back({"folder of another user", [&] { ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0); },
                     "belongs to another user"});
    cases.push_back({"file of another user", [&] { ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0); },
                     "belongs to another user"});
  }
  for (bool withPassword : {true, false}) {
    for (const Case& c : cases) {
      // Without a password there is no file to spoil. The case is recognised by its name, so one
      // that touches the file must have a name beginning with "file".
      if (!withPassword && std::string(c.what).rfind("file", 0) == 0) continue;
      SCOPED_TRACE(std::string(c.what) + (withPassword ? ", password set" : ", none set"));
      // Also clears away the mode and owner that the last case left on the folder.
      fs::remove_all(folder);
      if (withPassword) {
        SetPassword("pw");
      } else {
        fs::create_directories(folder);
      }
      c.arrange();
      testing::internal::CaptureStderr();
      // In each round the entry is one that would match if the permissions were in order, so the
      // refusal can only come from them.
      EXPECT_FALSE(Matches(withPassword ? "pw" : ""));
      std::string said = testing::internal::GetCapturedStderr();
      EXPECT_NE(said.find("no password is accepted"), std::string::npos) << said;
      EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
  }
}

// A damaged file must neither unlock the saver nor count as "no password".
TEST_F(PasswordStore, AFileWithoutAValidHashMatchesNothing) {
  // The last text begins like a real hash but breaks off, so a look at the prefix alone would not
  // do. Trying "plain" rules out a comparison with the file's raw text.
  for (const char* text : {"", "\n", "plain\n", "$argon2id$v=19$m=65536,t=2,p=1$broken\n"}) {
    TempHome::Write(password::PasswordFilePath(), text);
    EXPECT_FALSE(Matches("")) << text;
    EXPECT_FALSE(Matches("plain")) << text;
  }
}

// What a prompt is told: only the stored password unlocks, and what keeps
// it from being checked is named, never taken for a wrong password.
TEST_F(PasswordStore, ACheckTellsWhyNothingCanUnlock) {
  using Verdict = password::PasswordCheck::Verdict;
  struct Case {
    const char* what;
    std::function<void()> arrange;
    const char* typed;
    Verdict verdict;
    const char* why;
  };
  const std::string file = password::PasswordFilePath();
  const Case cases[] = {
      {"the right one", [] { SetPassword("pw"); }, "pw", Verdict::kMatches, ""},
      {"a wrong one", [] { SetPassword("pw"); }, "px", Verdict::kWrong, ""},
      {"none set", [] {}, "", Verdict::kNoPassword, "no password is set"},
      {"a link to nothing",
       [&] {
         fs::create_directories(home_.home());
         // A link whose target is missing counts as no password set, not as a file that cannot be
         // read.
         fs::create_symlink(home_.root() / "gone", file);
       },
       "", Verdict::kNoPassword, "no password is set"},
      {"no hash", [&] { TempHome::Write(file, "plain\n"); }, "plain", Verdict::kCannotCheck, "is damaged"},
      {"a broken hash", [&] { TempHome::Write(file, "$argon2id$v=19$m=65536,t=2,p=1$broken\n"); }, "x",
       Verdict::kCannotCheck, "is damaged"},
      {"a folder in its place", [&] { fs::create_directories(file); }, "x", Verdict::kCannotCheck,
       "cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts without a home, so "none set" does not find the password of the case
    // before.
    fs::remove_all(home_.home());
    c.arrange();
    password::SecretText typed;
    typed.Assign(c.typed);
    password::PasswordCheck check = password::CheckPassword(typed);
    EXPECT_EQ(check.verdict, c.verdict);
    EXPECT_NE(check.why.find(c.why), std::string::npos) << check.why;
  }
}

// libsodium answers memory it cannot have as it answers a wrong password.
// The address-space limit leaves no room for the sanitizers' own reservations.
TEST_F(PasswordStore, MemoryThatTheSystemRefusesIsNamedNotTakenForAWrongPassword) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "an address-space limit cannot be set under the address sanitizer";
#else
  // Stored before the limit is set, because making the hash needs the memory too.
  SetPassword("pw");
  // The limit is set in a child, as a lowered hard limit cannot be raised again without privilege;
  // the parent keeps its memory for the last check.
  pid_t child = fork();
  if (child == 0) {
    rlimit room{32u << 20, 32u << 20};  // far below the hash's 64 MiB
    setrlimit(RLIMIT_AS, &room);
    password::SecretText typed;
    typed.Assign("pw");
    password::PasswordCheck check = password::CheckPassword(typed);
    bool named = check.verdict == password::PasswordCheck::Verdict::kCannotCheck &&
                 check.why.find("memory") != std::string::npos;
    // _exit leaves without running the test framework's cleanup a second time; the exit status
    // carries the answer, and a child killed by a signal fails the WIFEXITED check.
    _exit(named ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(Matches("pw")) << "with the memory, it checks";
#endif
}

TEST_F(PasswordStore, AStoreThatCannotWriteSaysSo) {
  fs::path blocked = home_.root() / "file";
  TempHome::Write(blocked, "not a folder");
  // The home would lie below a regular file, where no folder can be made, not even by root.
  setenv("QUELLIX_HOME", (blocked / "home").c_str(), 1);
  password::SecretText password;
  password.Assign("new");
  EXPECT_FALSE(password::StorePassword(password));
  // The variable belongs to the whole process, so it is put back. The check after it shows that
  // the failed store did not fall back on the usual home.
  setenv("QUELLIX_HOME", home_.home().c_str(), 1);
  EXPECT_FALSE(fs::exists(home_.home()));
}

}  // namespace
