// HostEntry on any command-line tail, headless on a virtual clock: every mode
// it picks runs and ends, with a result of -1, 0 or 1, and leaves no saver
// window and no "saver running" behind. A user stands by: a key ends the
// full-screen saver once it has animated a little, the preview's parent goes
// away, and the setup dialog is answered with OK or Cancel.
//
// Input: the tail itself (up to its first NUL).
#include <string>

#include "host/entry.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/host_saver_fixture.h"

using namespace win;

namespace {

constexpr std::uint32_t kPreviewParent = 20480;
constexpr int kTurnsBeforeTheUserActs = 3;
constexpr int kMostTurns = 200;  // 2 virtual seconds

DWORD WINAPI ChangePassword(LPCSTR, HWND, DWORD, DWORD) { return 0; }

struct Run {
  bool madeSaver = false;
  bool showedDialog = false;
};

// One turn of the user, every timer message (15.625 virtual ms) inside whichever loop runs.
bool ActOnce(int turn, Run& run) {
  FUZZ_CHECK(turn < kMostTurns, "the mode did not end");
  if (HWND dialog = FindWindowA(nullptr, "Quellix Setup")) {
    run.showedDialog = true;
    const int button = turn % 2 ? IDOK : IDCANCEL;
    SendMessageA(dialog, WM_COMMAND, MAKELONG(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
    return true;
  }
  const HWND saver = hostState.saverWindow;
  if (!IsWindow(saver)) return true;
  run.madeSaver = true;
  if (turn < kTurnsBeforeTheUserActs) return true;
  // A tail may name one of our own windows as the preview's parent: that
  // preview goes as the settings page would take it away.
  if (!isPreview)
    emu::InjectKey(VK_ESCAPE, false, saver);
  else if (GetParent(saver) == reinterpret_cast<HWND>(UINT_PTR(kPreviewParent)))
    emu::RemoveForeignWindow(kPreviewParent);
  else
    DestroyWindow(saver);
  return true;
}

// The mode letter as the entry must find it: after spaces, "-" and "/".
char ModeLetter(const std::string& tail) {
  std::size_t at = tail.find_first_not_of(" -/");
  return at == std::string::npos ? '\0' : tail[at];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (FuzzHome(), PassFaultsToTheFuzzer(), true);
  (void)ready;
  const std::string tail(reinterpret_cast<const char*>(data), size);
  StartNewSaverProcess();
  emu::SetScreenSize(64, 48);
  emu::AddForeignWindow(kPreviewParent, RECT{8, 8, 40, 32});
  emu::AddComponent("MPR.DLL", {emu::Export("PwdChangePasswordA", &ChangePassword)});

  Run run;
  int result;
  {
    LoopScript user([&](int turn) { return ActOnce(turn, run); });
    result = HostEntry(emu::ProgramModule(), tail.c_str());
  }
  FUZZ_CHECK(result == -1 || result == 0 || result == 1, std::to_string(result));
  FUZZ_CHECK(!IsWindow(hostState.saverWindow), "a saver window outlived its mode");
  FUZZ_CHECK(!emu::ScreenSaverRunning(), "the system still thinks a saver runs");
  switch (ModeLetter(tail.c_str())) {
    case 's':
    case 'S':
      FUZZ_CHECK(run.madeSaver && result == 0,
                 "the full-screen saver did not run: result " + std::to_string(result) +
                     (run.madeSaver ? ", a window was made" : ", no window was made"));
      break;
    case '\0':
    case 'c':
    case 'C':
      FUZZ_CHECK(run.showedDialog && !run.madeSaver, "the setup dialog did not run");
      break;
    case 'p':
    case 'P':
    case 'l':
    case 'L':
    case 'a':
    case 'A':
      FUZZ_CHECK(!run.showedDialog, "a dialog in the preview or password mode");
      break;
    default:
      FUZZ_CHECK(result == -1 && !run.madeSaver && !run.showedDialog, "a mode ran for no mode letter");
  }
  return 0;
}
