// The saver and the setup dialog when control.ini or the Windows directory is
// in a bad way: both go on with what can be read and the defaults for the
// rest, OK keeps every line that was there, and no half-written file is left.
// Each case runs the saver ("/s") and then the dialog with OK in a child
// process, where the fault can be a process's own (fewer rights, a file-size
// limit); the test reads back what they saw and what the files hold.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/entry.h"
#include "settings/settings_store.h"
#include "tests/support/case_name.h"
#include "tests/support/host_saver_fixture.h"
#include "tests/support/temp_home.h"

using namespace win;

namespace {

// The eight settings in the order of the file's keys.
using Settings = std::array<std::int64_t, 8>;
const char* const kKeys[] = {"Vertices", "Change", "Speed",       "Type",
                             "Effect",   "Tweak",  "PWProtected", "Shifted"};
constexpr Settings kDefaults = {3, 18, 4, 2, 4, 3, 0, 0};

Settings Read(Settings values, std::initializer_list<std::pair<int, std::int64_t>> changes) {
  for (auto [key, value] : changes) values[key] = value;
  return values;
}

std::string Describe(const Settings& values) {
  std::string text;
  for (std::int64_t value : values)
    (text += ' ') += std::to_string(value);  // " " + a temporary trips GCC 12 at -O3
  return text;
}

Settings SaverSettingsNow() {
  return {saverSettings.Vertices,
          saverSettings.Change,
          saverSettings.Speed,
          saverSettings.Type,
          Effect,
          Tweak,
          PWProtected,
          Shifted};
}

// The dialog's scroll bars, radio buttons and check boxes, as settings.
Settings DialogSettings(HWND dialog) {
  auto position = [&](int bar) { return GetScrollPos(GetDlgItem(dialog, bar), SB_CTL); };
  const std::pair<int, int> effects[] = {{1012, 0}, {1013, 1}, {1016, 2}, {1017, 3}, {1014, 4}};
  int effect = -1;
  for (auto [button, value] : effects)
    if (IsDlgButtonChecked(dialog, button)) effect = value;
  return {position(1010),
          position(1007),
          position(1008),
          position(1009),
          effect,
          position(1011),
          IsDlgButtonChecked(dialog, 108),
          IsDlgButtonChecked(dialog, 1018)};
}

void StartNewProcess() {
  emu::ResetWorld();
  emu::UseVirtualClock(5000);
  ResetSaverValues();
}

// The setup dialog as a user runs it: `act` once it is up, then OK.
int DialogWithOk(const std::function<void(HWND dialog)>& act) {
  LoopScript user([&](int) {
    HWND dialog = FindWindowA(nullptr, "Quellix Setup");
    if (!dialog) return true;
    act(dialog);
    SendMessageA(dialog, WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    return false;
  });
  return HostEntry(emu::ProgramModule(), "/c");
}

// A new process's saver, ended by a key once it runs, then its setup dialog,
// confirmed with OK: what each saw and returned.
std::string RunSaverThenDialogWithOk() {
  StartNewProcess();
  std::string seen;
  int saverResult, dialogResult;
  {
    LoopScript user([&](int) {
      if (!IsWindow(hostState.saverWindow)) return true;
      seen += "saver" + Describe(SaverSettingsNow());
      emu::InjectKey(VK_ESCAPE, false, hostState.saverWindow);
      return false;
    });
    saverResult = HostEntry(emu::ProgramModule(), "/s");
  }
  dialogResult = DialogWithOk([&](HWND dialog) { seen += " | dialog" + Describe(DialogSettings(dialog)); });
  emu::UseRealClock();
  return seen + " | results " + std::to_string(saverResult) + " " + std::to_string(dialogResult);
}

std::string Expected(const Settings& read) {
  return "saver" + Describe(read) + " | dialog" + Describe(read) + " | results 0 1";
}

// A child process that runs `limit` and then `run`, and says on a pipe what
// `run` reported.
struct Child {
  pid_t pid;
  int report;
};

Child StartChild(const std::function<void()>& limit, const std::function<std::string()>& run) {
  int ends[2];
  if (pipe(ends) != 0) return {-1, -1};
  pid_t pid = fork();
  if (pid == 0) {
    close(ends[0]);
    limit();
    std::string report = run();
    [[maybe_unused]] auto written = write(ends[1], report.data(), report.size());
    _exit(0);
  }
  close(ends[1]);
  return {pid, ends[0]};
}

std::string FinishChild(const Child& child) {
  std::string report;
  char buffer[256];
  for (ssize_t n; (n = read(child.report, buffer, sizeof buffer)) > 0;) report.append(buffer, std::size_t(n));
  close(child.report);
  int status = 0;
  waitpid(child.pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    report += " | the child ended with status " + std::to_string(status);
  return report;
}

std::string InChild(const std::function<void()>& limit, const std::function<std::string()>& run) {
  return FinishChild(StartChild(limit, run));
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t begin = 0; begin < text.size();) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  return lines;
}

bool IsSettingLine(const std::string& line) {
  for (const char* key : kKeys)
    if (line.rfind(std::string(key) + "=", 0) == 0) return true;
  return false;
}

// The lines of `before` that hold none of the eight settings, in their
// order, each whole; what of them `after` lacks.
std::string LinesLost(const std::string& before, const std::string& after) {
  std::vector<std::string> now = Lines(after);
  auto at = now.begin();
  for (const std::string& line : Lines(before)) {
    if (IsSettingLine(line)) continue;
    at = std::find(at, now.end(), line);
    if (at == now.end()) return line.substr(0, 60);
    ++at;
  }
  return "";
}

enum class Home { normal, missing, underAFile, isAFile, profileIsAFolder };
enum class Limit { none, readOnly, unreadable, fullDisk };

struct FaultCase {
  const char* what;
  std::string file;  // control.ini before; empty: there is none
  Settings read;     // what the saver and the dialog show
  Home home = Home::normal;
  Limit limit = Limit::none;
  std::string said = "";  // on standard error as the settings are read, PROFILE standing for the file
};

// Root may read and write wherever the modes say, so a root test process
// gives up its rights for the child instead (to nobody), after opening the
// folders from `folder` up to `scratch` (the test's own) for reading.
void BecomeNobody(const std::filesystem::path& folder, const std::filesystem::path& scratch) {
  using std::filesystem::perms;
  for (auto path = folder; path != scratch.parent_path(); path = path.parent_path())
    std::filesystem::permissions(path, perms::others_read | perms::others_exec,
                                 std::filesystem::perm_options::add);
  if (setgid(65534) != 0 || setuid(65534) != 0 || access(folder.c_str(), R_OK | X_OK) != 0) _exit(99);
}

// A folder that this process may read but not change.
void LoseWriteAccess(const std::filesystem::path& folder, const std::filesystem::path& scratch) {
  if (geteuid() != 0) {
    std::filesystem::permissions(folder, std::filesystem::perms(0555));
    return;
  }
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    std::filesystem::permissions(entry.path(), std::filesystem::perms::others_read,
                                 std::filesystem::perm_options::add);
  BecomeNobody(folder, scratch);
}

// A file that this process may not read (nor, as root, its folder change).
void LoseReadAccess(const std::filesystem::path& file, const std::filesystem::path& scratch) {
  std::filesystem::permissions(file, std::filesystem::perms::none);
  if (geteuid() == 0) BecomeNobody(file.parent_path(), scratch);
}

void FillTheDisk() {
  signal(SIGXFSZ, SIG_IGN);
  rlimit limit{16, 16};  // no file may grow beyond 16 bytes
  setrlimit(RLIMIT_FSIZE, &limit);
}

std::string BinaryJunk() {
  std::string junk;
  std::uint32_t state = 12345;
  for (int line = 0; line < 64; ++line) {
    junk.push_back('\0');
    for (int i = 0; i < 63; ++i) {
      state = state * 1103515245u + 12345u;
      char c = static_cast<char>(state >> 24);
      junk.push_back(c == '\n' ? '\r' : c);
    }
    junk.push_back('\n');
  }
  return junk;
}

std::string TenMegabytes() {
  std::string padding = "[Padding]\n";
  for (int i = 0; padding.size() < (10u << 20); ++i) padding += "key" + std::to_string(i) + "=some text\n";
  return padding;
}

const std::string kSection = "[Screen Saver.Quellix]\n";
const std::string kSomeValues = kSection + "Vertices=7\nSpeed=9\n[Other]\nx=1\n";

std::vector<FaultCase> FaultCases() {
  const std::string longText(100000, 'x');
  return {
      {"no file", "", kDefaults},
      {"Windows directory missing", "", kDefaults, Home::missing},
      {"Windows directory below a file", "", kDefaults, Home::underAFile},
      {"Windows directory is a file", "", kDefaults, Home::isAFile},
      {"Windows directory read-only", kSomeValues, Read(kDefaults, {{0, 7}, {2, 9}}), Home::normal,
       Limit::readOnly},
      {"disk full", kSomeValues, Read(kDefaults, {{0, 7}, {2, 9}}), Home::normal, Limit::fullDisk},
      {"binary file", BinaryJunk() + kSection + "Speed=7\nEffect=1\n" + BinaryJunk(),
       Read(kDefaults, {{2, 7}, {4, 1}})},
      {"truncated in the middle of a line",
       "[Other]\nx=1\n" + kSection + "Vertices=12\nChange=25\nSpeed=9\nEffect=",
       Read(kDefaults, {{0, 12}, {1, 25}, {2, 9}})},
      {"10 MB long", TenMegabytes() + kSection + "Type=3\nShifted=1\n", Read(kDefaults, {{3, 3}, {7, 1}})},
      {"lines of 100 000 characters",
       "[" + longText + "]\n" + longText + "=1\n" + kSection + "Comment=" + longText + "\nTweak=7" +
           longText + "\n" + longText + "\n",
       Read(kDefaults, {{5, 7}})},
      // Said once, though both the saver and the dialog read them.
      {"control.ini is a folder", "", kDefaults, Home::profileIsAFolder, Limit::none,
       "cannot read PROFILE: Is a directory; its settings read as their defaults"},
      {"control.ini unreadable", kSomeValues, kDefaults, Home::normal, Limit::unreadable,
       "cannot read PROFILE: Permission denied; its settings read as their defaults"},
      {"a value that is no number", kSection + "Speed=9\nShifted=yes\x1b[31m\n", Read(kDefaults, {{2, 9}}),
       Home::normal, Limit::none,
       "PROFILE: Shifted=yes?[31m in [Screen Saver.Quellix] is not a number; it reads as 0"},
  };
}

class SettingsFaults : public testing::TestWithParam<FaultCase> {
 protected:
  // Where the Windows directory is for the case, and what stands in its way.
  std::filesystem::path PlaceHome(const FaultCase& fault) {
    std::filesystem::path folder = home.home();
    switch (fault.home) {
      case Home::normal:
        std::filesystem::create_directories(folder);
        break;
      case Home::missing:
        folder = home.root() / "not" / "yet" / "there";
        break;
      case Home::underAFile:
        blocker = home.root() / "a-file";
        folder = blocker / "home";
        break;
      case Home::isAFile:
        blocker = folder;
        break;
      case Home::profileIsAFolder:
        std::filesystem::create_directories(folder / "control.ini");
        break;
    }
    if (!blocker.empty()) TempHome::Write(blocker, "not a folder\n");
    setenv("QUELLIX_HOME", folder.c_str(), 1);  // TempHome puts the old value back
    return folder;
  }

  TempHome home;
  std::filesystem::path blocker;
};

// What OK says on standard error when it cannot save: the reason, as the system gives it.
std::string Reason(const FaultCase& fault) {
  if (fault.home == Home::underAFile || fault.home == Home::isAFile) return "Not a directory";
  if (fault.home == Home::profileIsAFolder) return "Is a directory";
  if (fault.limit == Limit::readOnly || fault.limit == Limit::unreadable) return "Permission denied";
  return fault.limit == Limit::fullDisk ? "File too large" : "";
}

// The lines of standard error about the profile (as root, the child is
// nobody, whose Windows directory belongs to another user, which the password
// switch says too).
std::string LinesAbout(const std::filesystem::path& profile, const std::string& errors) {
  std::string about;
  for (const std::string& line : Lines(errors))
    if (line.find(profile.string()) != std::string::npos) about += line + "\n";
  return about;
}

// All that the saver and the dialog say of the profile, each line once.
std::string ExpectedErrors(const FaultCase& fault, const std::filesystem::path& profile) {
  const std::string program = std::string(program_invocation_short_name) + ": ";
  std::string errors;
  if (!fault.said.empty()) {
    std::string said = fault.said;
    said.replace(said.find("PROFILE"), 7, profile.string());
    errors += program + said + "\n";
  }
  if (!Reason(fault).empty())
    errors += program + "cannot save " + profile.string() + ": " + Reason(fault) + "\n";
  return errors;
}

// A child's standard error, read once it has ended; a pipe, which no
// file-size limit cuts short.
class ErrorsOfChild {
 public:
  ErrorsOfChild() {
    if (pipe(ends_) != 0) ends_[0] = ends_[1] = -1;
  }
  void InChild() const {
    dup2(ends_[1], STDERR_FILENO);
    close(ends_[0]);
    close(ends_[1]);
  }
  std::string AfterChild() {
    close(ends_[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(ends_[0], buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(n));
    close(ends_[0]);
    return text;
  }

 private:
  int ends_[2];
};

TEST_P(SettingsFaults, SaverAndDialogGoOnAndOkLosesNothing) {
  const FaultCase& fault = GetParam();
  const std::filesystem::path folder = PlaceHome(fault);
  const std::filesystem::path profile = folder / "control.ini";
  if (!fault.file.empty()) TempHome::Write(profile, fault.file);
  const std::string blockerBefore = blocker.empty() ? "" : TempHome::Read(blocker);
  ErrorsOfChild said;
  auto limit = [&] {
    said.InChild();
    if (fault.limit == Limit::readOnly) LoseWriteAccess(folder, home.root());
    if (fault.limit == Limit::unreadable) LoseReadAccess(profile, home.root());
    if (fault.limit == Limit::fullDisk) FillTheDisk();
  };
  EXPECT_EQ(InChild(limit, RunSaverThenDialogWithOk), Expected(fault.read));
  EXPECT_EQ(LinesAbout(profile, said.AfterChild()), ExpectedErrors(fault, profile));
  if (fault.limit == Limit::unreadable) std::filesystem::permissions(profile, std::filesystem::perms(0600));

  const bool writable =
      (fault.home == Home::normal || fault.home == Home::missing) && fault.limit == Limit::none;
  if (writable) {
    LoadSettingStrings();
    ReadSettings();
    EXPECT_EQ(Describe(SaverSettingsNow()), Describe(fault.read))
        << "OK did not store what the dialog showed";
    const std::string after = TempHome::Read(profile);
    for (const char* key : kKeys) EXPECT_NE(after.find(std::string(key) + "="), std::string::npos) << key;
    EXPECT_EQ(LinesLost(fault.file, after), "") << "a line of the old file went";
  } else if (fault.home == Home::profileIsAFolder) {
    EXPECT_TRUE(std::filesystem::is_empty(profile)) << "the folder in control.ini's place was changed";
  } else {
    EXPECT_TRUE(TempHome::Read(profile) == fault.file) << "a file that could not be written was changed";
    if (!blocker.empty()) {
      EXPECT_EQ(TempHome::Read(blocker), blockerBefore);
    }
  }
  if (std::filesystem::is_directory(folder)) {
    EXPECT_FALSE(std::filesystem::exists(folder / ".control.ini.tmp")) << "a temporary file was left";
  }
}

// A case is named, not printed byte by byte (some are 10 MB).
void PrintTo(const FaultCase& fault, std::ostream* out) { *out << fault.what; }

INSTANTIATE_TEST_SUITE_P(Faults, SettingsFaults, testing::ValuesIn(FaultCases()), NamedByWhat{});

// Every scroll bar to one end: five settings change, so OK writes five keys.
void ScrollAllTo(HWND dialog, WORD end) {
  for (int bar : {1010, 1007, 1008, 1009, 1011})
    SendMessageA(dialog, WM_HSCROLL, MAKELONG(end, 0), reinterpret_cast<LPARAM>(GetDlgItem(dialog, bar)));
}

constexpr Settings kAllLeft = {2, 1, 1, 0, 4, 1, 0, 0};
constexpr Settings kAllRight = {99, 50, 30, 3, 4, 1000, 0, 0};
const std::string kOtherSection = "[Other]\nx=1\n";

std::string AllKeys(const Settings& values) {
  std::string text = kSection;
  for (std::size_t i = 0; i < values.size(); ++i)
    text += std::string(kKeys[i]) + "=" + std::to_string(values[i]) + "\n";
  return text;
}

Settings StoredSettings() {
  LoadSettingStrings();
  ReadSettings();
  return SaverSettingsNow();
}

class SettingsWriters : public testing::Test {
 protected:
  void SetUp() override { TempHome::Write(profile, AllKeys(kDefaults) + kOtherSection); }

  TempHome home;
  std::filesystem::path profile = home.home() / "control.ini";
};

TEST_F(SettingsWriters, OkKilledBetweenWriteAndRenameLeavesAWholeFile) {
  const std::string report = InChild(
      [] {
        emu::SetBeforeRenameHook([] {
          static int renames = 0;
          if (++renames == 3) raise(SIGKILL);
        });
      },
      [] {
        StartNewProcess();
        DialogWithOk([](HWND dialog) { ScrollAllTo(dialog, SB_RIGHT); });
        return std::string("not killed");
      });
  ASSERT_EQ(report, " | the child ended with status " + std::to_string(SIGKILL));
  // Vertices and Change were written; Speed's new file never took the old one's place.
  const Settings written = Read(kDefaults, {{0, 99}, {1, 50}});
  EXPECT_EQ(TempHome::Read(profile), AllKeys(written) + kOtherSection);
  EXPECT_EQ(Describe(StoredSettings()), Describe(written));
  // The next OK is not hindered by what the kill left behind.
  StartNewSaverProcess();
  EXPECT_EQ(DialogWithOk([](HWND dialog) { ScrollAllTo(dialog, SB_RIGHT); }), 1);
  emu::UseRealClock();
  EXPECT_EQ(TempHome::Read(profile), AllKeys(kAllRight) + kOtherSection);
  EXPECT_FALSE(std::filesystem::exists(home.home() / ".control.ini.tmp"));
}

TEST_F(SettingsWriters, TwoDialogsAtOnceKeepEveryKeyWhileASaverReadsWholeFiles) {
  auto dialogs = [](WORD end) {
    return [end] {
      for (int round = 0; round < 10; ++round) {
        StartNewProcess();
        if (DialogWithOk([end](HWND dialog) { ScrollAllTo(dialog, end); }) != 1)
          return std::string("cancelled");
      }
      return std::string("done");
    };
  };
  const Child left = StartChild([] {}, dialogs(SB_LEFT));
  const Child right = StartChild([] {}, dialogs(SB_RIGHT));
  // Meanwhile every key reads as a value that one of the writers wrote, or as it was.
  for (int read = 0; read < 200; ++read) {
    const Settings now = StoredSettings();
    for (std::size_t key = 0; key < now.size(); ++key)
      ASSERT_TRUE(now[key] == kDefaults[key] || now[key] == kAllLeft[key] || now[key] == kAllRight[key])
          << kKeys[key] << " read as " << now[key];
  }
  EXPECT_EQ(FinishChild(left), "done");
  EXPECT_EQ(FinishChild(right), "done");
  const Settings last = StoredSettings();
  for (std::size_t key = 0; key < last.size(); ++key)
    EXPECT_TRUE(last[key] == kAllLeft[key] || last[key] == kAllRight[key]) << kKeys[key];
  const std::vector<std::string> lines = Lines(TempHome::Read(profile));
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), IsSettingLine), 8);
  EXPECT_EQ(LinesLost(AllKeys(kDefaults) + kOtherSection, TempHome::Read(profile)), "");
  EXPECT_FALSE(std::filesystem::exists(home.home() / ".control.ini.tmp"));
}

}  // namespace
