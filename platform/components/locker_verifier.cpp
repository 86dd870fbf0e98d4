#include "platform/components/locker_verifier.h"

#include "platform/emu/kernel/components.h"
#include "platform/locker/link/saver_link.h"

using namespace win;

namespace components {
namespace {

// The loop sleeps until a message or a timer is due, not on the link: a
// short thread timer looks at the link, so that the answer is seen at once
// while the saver's own timer keeps the picture moving.
constexpr UINT kLookEveryMs = 20;

int verifyFd = -1;

enum class Heard { kNothing, kYes, kNo, kGone };

Heard Listen() {
  for (;;) {
    locker::Received received = locker::ReceiveLinkMessage(verifyFd);
    using Result = locker::Received::Result;
    if (received.result == Result::kNothingWaits) return Heard::kNothing;
    if (received.result == Result::kClosed) return Heard::kGone;
    if (received.result == Result::kMessage && received.message.kind == locker::LinkKind::kAnswer)
      return received.message.down ? Heard::kYes : Heard::kNo;
  }
}

// An answer to a request that the saver stopped waiting for (its window went)
// answers nothing now.
bool DropLateAnswers() {
  for (Heard heard = Listen(); heard != Heard::kNothing; heard = Listen())
    if (heard == Heard::kGone) return false;
  return true;
}

// A quit message ends the wait and is left for the saver's own loop.
BOOL WaitForAnswer(HWND saver, UINT_PTR timer) {
  MSG msg{};
  while (IsWindow(saver)) {
    BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got <= 0) {
      if (got == 0) PostQuitMessage(int(msg.wParam));
      return FALSE;
    }
    if (msg.message == WM_TIMER && msg.hwnd == nullptr && msg.wParam == timer) {
      Heard heard = Listen();
      if (heard != Heard::kNothing) return heard == Heard::kYes ? TRUE : FALSE;
      continue;
    }
    DispatchMessageA(&msg);
  }
  return FALSE;
}

}  // namespace

void UseLockerVerifier(int fd) {
  verifyFd = fd;
  emu::AddComponent("PASSWORD.CPL", {emu::Export("VerifyScreenSavePwd", &VerifyScreenSavePwdWithLocker)},
                    true);
}

BOOL WINAPI VerifyScreenSavePwdWithLocker(HWND saver) {
  if (!IsWindow(saver) || !DropLateAnswers() ||
      !locker::SendLinkMessage(verifyFd, {locker::LinkKind::kVerify, 0, 0, 0, 0}))
    return FALSE;
  UINT_PTR timer = SetTimer(nullptr, 0, kLookEveryMs, nullptr);
  BOOL answer = WaitForAnswer(saver, timer);
  KillTimer(nullptr, timer);
  return answer;
}

}  // namespace components
