// Where profile files live, and that no crash, full disk, second writer or
// strange file loses a setting or hangs the caller.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/emu/kernel/atomic_file.h"
#include "platform/emu/testing.h"
#include "platform/win32.h"
#include "tests/support/temp_home.h"

namespace {

using win::GetPrivateProfileIntA;
using win::WritePrivateProfileStringA;

// Sets an environment variable (null: unsets it) until the end of the scope.
class ScopedVariable {
 public:
  // The old value is copied into a string because setenv may invalidate what getenv returned. The
  // name is kept as a bare pointer, so it must outlive the object, as a literal does.
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  // An empty optional means the variable was unset, which is restored differently from a variable
  // that was set to an empty string.
  ~ScopedVariable() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Runs `body` in a child process; its wait status.
int InChild(const std::function<int()>& body) {
  pid_t child = fork();
  // _exit runs no destructors or exit handlers, so the child's copy of the test fixture cannot
  // clean up folders the parent still uses. A failed expectation inside the child would go
  // unnoticed too, hence results travel back as the wait status.
  if (child == 0) _exit(body());
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

std::string WindowsDirectory() {
  char buffer[512];
  win::UINT length = win::GetWindowsDirectoryA(buffer, sizeof buffer);
  return std::string(buffer, length);
}

// The rows show the order of choice: QUELLIX_HOME as it stands, then XDG_CONFIG_HOME with quellix
// added, then .config/quellix under HOME. An empty variable counts as unset, a relative
// XDG_CONFIG_HOME is passed over, and a trailing slash is dropped.
TEST(WindowsDirectory, ChosenFromTheEnvironment) {
  const struct {
    const char *own, *config, *home, *expected;
  } rows[] = {
      {"/q/home/", "/cfg", "/h", "/q/home"},
      {nullptr, "/cfg/", "/h", "/cfg/quellix"},
      {"", "relative/is/ignored", "/h", "/h/.config/quellix"},
      {nullptr, nullptr, "/h/", "/h/.config/quellix"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.expected);
    ScopedVariable own("QUELLIX_HOME", row.own), config("XDG_CONFIG_HOME", row.config),
        home("HOME", row.home);
    EXPECT_EQ(WindowsDirectory(), row.expected);
  }
}

TEST(WindowsDirectory, TooSmallBufferGetsTheSizeItNeeds) {
  ScopedVariable own("QUELLIX_HOME", "/q/home");
  char buffer[8] = "#######";
  // The path has 7 characters and needs 8 bytes with its terminator. When it does not fit, the
  // answer is the 8 bytes needed and the buffer stays untouched; when it fits, the answer is the
  // length 7, without the terminator.
  EXPECT_EQ(win::GetWindowsDirectoryA(buffer, 7), 8u);
  EXPECT_STREQ(buffer, "#######");
  EXPECT_EQ(win::GetWindowsDirectoryA(buffer, 8), 7u);
  EXPECT_STREQ(buffer, "/q/home");
}

class ProfileFiles : public testing::Test {
 protected:
  TempHome home;
  // Initialized from home, so it has to be declared after it.
  std::filesystem::path profile = home.home() / "control.ini";
};

TEST_F(ProfileFiles, FirstWriteMakesAPrivateWindowsDirectory) {
  ScopedVariable own("QUELLIX_HOME", (home.root() / "a" / "b").c_str());
  EXPECT_EQ(GetPrivateProfileIntA("S", "K", 7, "control.ini"), 7u);
  // Reading a missing file must not create folders; the write that follows makes both levels.
  EXPECT_FALSE(std::filesystem::exists(home.root() / "a"));
  ASSERT_TRUE(WritePrivateProfileStringA("S", "K", "1", "control.ini"));
  EXPECT_EQ(TempHome::Read(home.root() / "a" / "b" / "control.ini"), "[S]\nK=1\n");
  struct stat info {};
  ASSERT_EQ(stat((home.root() / "a" / "b").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(ProfileFiles, NameWithFolderIsTakenAsGiven) {
  std::string given = (home.root() / "elsewhere.ini").string();
  ASSERT_TRUE(WritePrivateProfileStringA("S", "K", "3", given.c_str()));
  EXPECT_EQ(GetPrivateProfileIntA("S", "K", 0, given.c_str()), 3u);
  // A name with a folder bypasses the Windows directory, which is therefore not even created. Nor
  // is a missing folder in such a name made: the write fails instead.
  EXPECT_FALSE(std::filesystem::exists(home.home()));
  std::string missingFolder = (home.root() / "missing" / "x.ini").string();
  EXPECT_FALSE(WritePrivateProfileStringA("S", "K", "3", missingFolder.c_str()));
  EXPECT_FALSE(std::filesystem::exists(home.root() / "missing"));
}

TEST_F(ProfileFiles, KeepsThePermissionsOfTheFileItReplaces) {
  TempHome::Write(profile, "[S]\nK=1\n");
  std::filesystem::permissions(profile, std::filesystem::perms(0640));
  ASSERT_TRUE(WritePrivateProfileStringA("S", "K", "2", "control.ini"));
  // The new content arrives as another file renamed over the old one, so the mode has to be
  // carried across or 0640 would be lost.
  EXPECT_EQ(std::filesystem::status(profile).permissions(), std::filesystem::perms(0640));
}

TEST_F(ProfileFiles, FilesThatCannotBeReadGiveDefaultsAndStayAsTheyAre) {
  // A folder, a pipe (which must not block the reader) and a file too large to load.
  std::filesystem::create_directories(profile);
  EXPECT_EQ(GetPrivateProfileIntA("S", "K", 7, "control.ini"), 7u);
  EXPECT_FALSE(WritePrivateProfileStringA("S", "K", "1", "control.ini"));
  // Also shows that no temporary file was dropped inside the folder.
  EXPECT_TRUE(std::filesystem::is_empty(profile));
  std::filesystem::remove(profile);

  // Opening a pipe for reading normally waits for a writer, and there is none here, so a plain
  // open would hang the test.
  ASSERT_EQ(mkfifo(profile.c_str(), 0600), 0);
  EXPECT_EQ(GetPrivateProfileIntA("S", "K", 7, "control.ini"), 7u);
  EXPECT_FALSE(WritePrivateProfileStringA("S", "K", "1", "control.ini"));
  EXPECT_TRUE(std::filesystem::is_fifo(profile));
  std::filesystem::remove(profile);

  TempHome::Write(profile, "[S]\nK=1\n");
  // Growing the file keeps its first lines, so K=1 is still there to be found. Getting the default
  // 7 shows that a file one byte over the limit is refused as a whole, not read in part.
  std::filesystem::resize_file(profile, emu::kMaxTextFileBytes + 1);
  EXPECT_EQ(GetPrivateProfileIntA("S", "K", 7, "control.ini"), 7u);
  EXPECT_FALSE(WritePrivateProfileStringA("S", "K", "2", "control.ini"));
  EXPECT_EQ(std::filesystem::file_size(profile), emu::kMaxTextFileBytes + 1);
}

TEST_F(ProfileFiles, HugeBinaryFileWithLongLinesKeepsEveryByte) {
  std::string junk(10u << 20, '\0');  // NULs, high bytes and broken lines
  // 251 is prime and does not divide 7919, so each run of 251 bytes holds every value from 0 to
  // 250 once, among them NUL, carriage return and newline.
  for (std::size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>(i * 7919 % 251);
  std::string longLine = "[S]\nL=" + std::string(100000, '9') + "\n";
  std::string before = junk + "\n" + longLine + "K=5\n[T]\nx=1\n";
  TempHome::Write(profile, before);
  EXPECT_EQ(GetPrivateProfileIntA("S", "K", 0, "control.ini"), 5u);
  char text[16];
  // The value has 100000 digits; 15 of them and the terminator fill the 16 bytes.
  EXPECT_EQ(win::GetPrivateProfileStringA("S", "L", "", text, sizeof text, "control.ini"), 15u);
  EXPECT_EQ(std::string(text), std::string(15, '9'));
  ASSERT_TRUE(WritePrivateProfileStringA("S", "K", "6", "control.ini"));
  std::string after = before;
  // Searching from the end finds the real setting near the tail, whatever the junk before it
  // holds.
  after.replace(after.rfind("K=5"), 3, "K=6");
  EXPECT_TRUE(TempHome::Read(profile) == after);  // not printed: 10 MB
}

TEST_F(ProfileFiles, CrashBeforeRenameLeavesTheOldFile) {
  TempHome::Write(profile, "[S]\nK=1\n");
  int status = InChild([] {
    // The hook is set in the child alone, so the parent's later write runs without it. SIGKILL
    // cannot be caught, which leaves the writer no chance to tidy up.
    emu::SetBeforeRenameHook([] { raise(SIGKILL); });
    WritePrivateProfileStringA("S", "K", "2", "control.ini");
    return 0;
  });
  // Without this check the test would also pass if the hook had never run and the write had simply
  // failed.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(TempHome::Read(profile), "[S]\nK=1\n");
  // The next writer is not hindered by what the crash left behind.
  ASSERT_TRUE(WritePrivateProfileStringA("S", "K", "3", "control.ini"));
  EXPECT_EQ(TempHome::Read(profile), "[S]\nK=3\n");
  EXPECT_FALSE(std::filesystem::exists(home.home() / ".control.ini.tmp"));
}

TEST_F(ProfileFiles, FullDiskLeavesTheOldFile) {
  std::string before = "[S]\nK=1\n";
  TempHome::Write(profile, before);
  int status = InChild([] {
    // Passing the size limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with an error that the writer has to handle.
    signal(SIGXFSZ, SIG_IGN);
    // The new text "[S]\nK=2\n" takes 8 bytes, so the limit lets half of it through. It holds for
    // the child only.
    rlimit limit{4, 4};  // files may grow to 4 bytes: the write runs out of room
    setrlimit(RLIMIT_FSIZE, &limit);
    return WritePrivateProfileStringA("S", "K", "2", "control.ini") ? 1 : 0;
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write was reported as done";
  EXPECT_EQ(TempHome::Read(profile), before);
  EXPECT_FALSE(std::filesystem::exists(home.home() / ".control.ini.tmp"));
}

// Each process changes its own key, but they all rewrite the same file. If reading, editing and
// replacing were not one locked step, a writer could put back an older copy and lose another's
// key.
TEST_F(ProfileFiles, ConcurrentWritersKeepEveryKey) {
  ASSERT_TRUE(WritePrivateProfileStringA("S", "Start", "1", "control.ini"));
  const int kWriters = 4, kRounds = 25;
  std::vector<pid_t> children;
  for (int writer = 0; writer < kWriters; ++writer) {
    pid_t child = fork();
    if (child == 0) {
      std::string key = "Writer" + std::to_string(writer);
      bool ok = true;
      for (int round = 1; round <= kRounds; ++round) {
        // A failure in one round stays in ok while the remaining rounds still run.
        ok &= WritePrivateProfileStringA("S", key.c_str(), std::to_string(round).c_str(), "control.ini") != 0;
      }
      _exit(ok ? 0 : 1);
    }
    children.push_back(child);
  }
  // Waiting starts only after the last fork, so that the writers can overlap.
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  for (int writer = 0; writer < kWriters; ++writer) {
    std::string key = "Writer" + std::to_string(writer);
    EXPECT_EQ(GetPrivateProfileIntA("S", key.c_str(), 0, "control.ini"), win::UINT(kRounds)) << key;
  }
  EXPECT_EQ(GetPrivateProfileIntA("S", "Start", 0, "control.ini"), 1u);
}

}  // namespace
