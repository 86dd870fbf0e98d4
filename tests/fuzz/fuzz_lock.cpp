// The lock: a password-protected full-screen saver under any sequence of
// keys, clicks, mouse movements, close requests, prompt answers and pauses.
// It never closes without an accepted verification, prompts never overlap
// or follow each other within 200 ms, and once the input is used up a user
// who knows the password ends it.
//
// Input: the start tick (32 bits), then actions, two bytes each: what (the
// low three bits) and its argument. The prompt takes its answer and the
// actions done while it is up from the same bytes.
#include <string>

#include "host/entry.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/host_saver_fixture.h"

using namespace win;

namespace {

constexpr int kMostTurnsToUnlock = 100;  // with the right password, 1 virtual second

struct LockRun {
  FuzzBytes* bytes;
  bool accepted = false;
  bool prompting = false;
  int prompts = 0;
  DWORD lastPromptEnd = 0;
  int turnsWithoutInput = 0;
};

LockRun* run = nullptr;

void CheckLocked() {
  if (!run->accepted) {
    FUZZ_CHECK(!closeAllowed, "closing allowed without an accepted verification");
    FUZZ_CHECK(IsWindow(hostState.saverWindow), "the saver went without an accepted verification");
  }
}

void Act(std::uint8_t what, std::uint8_t argument) {
  const HWND saver = hostState.saverWindow;
  if (!IsWindow(saver)) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  switch (what % 8) {
    case 0:
      emu::InjectKey(argument % 0x80 + 1, argument & 0x80, saver);
      break;
    case 1:
      emu::InjectButton(static_cast<emu::MouseButton>(argument % 3), saver);
      break;
    case 2:
      emu::InjectCursorMove(cursor.x + argument % 16 - 8, cursor.y + argument / 16 - 8, saver);
      break;
    case 3:
      PostMessageA(saver, WM_CLOSE, 0, 0);
      break;
    case 4:
      SendMessageA(saver, WM_CLOSE, 0, 0);
      break;
    case 5:
      PostMessageA(saver, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case 6:
      emu::PumpMessagesFor(argument * 4u);
      break;
    default:
      break;  // until the next timer message
  }
  CheckLocked();
}

void ActFromInput() {
  const std::uint8_t what = run->bytes->Byte();
  Act(what, run->bytes->Byte());
}

BOOL WINAPI FuzzedVerifier(HWND) {
  FUZZ_CHECK(!run->prompting, "a prompt inside a prompt");
  // A prompt that ended at the tick count's last value cannot be told from
  // none (the gate's own marker); only later ends hold the next one back.
  if (run->prompts++ > 0 && run->lastPromptEnd != kNoPromptYet)
    FUZZ_CHECK(GetTickCount() - run->lastPromptEnd >= 200, "prompted again within 200 ms");
  run->prompting = true;
  BOOL answer = 1;
  if (!run->bytes->Empty()) {
    const std::uint8_t choice = run->bytes->Byte();
    for (int i = choice % 4; i > 0; --i) ActFromInput();
    static constexpr BOOL kAccepting[] = {1, 2, -1, 0x100};
    answer = choice < 200 ? 0 : kAccepting[choice % 4];
  }
  emu::PumpMessagesFor(20);
  run->accepted |= answer != 0;
  run->prompting = false;
  run->lastPromptEnd = GetTickCount();
  return answer;
}

// A turn of the user every 15.625 virtual ms, also while a prompt is up: the
// next action, and once the input is used up a key that the right password
// follows.
bool UserTurn() {
  CheckLocked();
  if (!IsWindow(hostState.saverWindow)) return false;
  if (!run->bytes->Empty()) {
    ActFromInput();
    return true;
  }
  if (run->prompting) return true;
  FUZZ_CHECK(++run->turnsWithoutInput < kMostTurnsToUnlock, "the right password did not end the saver");
  emu::InjectKey(VK_RETURN, false, hostState.saverWindow);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (FuzzHome(), PassFaultsToTheFuzzer(), true);
  (void)ready;
  FuzzBytes bytes(data, size);
  StartNewSaverProcess(bytes.Take<std::uint32_t>());
  emu::SetScreenSize(64, 48);
  emu::SetCursorPosition(32, 24);
  SetPasswordSwitch(1);
  emu::AddComponent(kVerifierName, {emu::Export("VerifyScreenSavePwd", &FuzzedVerifier)});

  LockRun state{&bytes};
  run = &state;
  int result;
  {
    LoopScript user([](int) { return UserTurn(); });
    result = HostEntry(emu::ProgramModule(), "/s");
  }
  FUZZ_CHECK(state.accepted, "the saver ended without an accepted verification");
  FUZZ_CHECK(result == 0, std::to_string(result));
  FUZZ_CHECK(!IsWindow(hostState.saverWindow), "the saver window outlived the run");
  FUZZ_CHECK(!emu::ScreenSaverRunning(), "the system still thinks a saver runs");
  run = nullptr;
  return 0;
}
