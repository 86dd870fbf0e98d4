// The hook around DispatchMessageA, with which a tool follows and ends a run.
#include "tests/unit/user_world.h"

namespace user_test {
namespace {

using DispatchHook = World;

struct Seen {
  UINT message;
  emu::DispatchPhase phase;
  // Length of messageLog when the hook ran: 0 before the procedure and 1 after it show which side
  // of the call the hook is on.
  std::size_t procCallsBefore;
};

TEST_F(DispatchHook, SeesEachDispatchBeforeAndAfterTheProcedure) {
  HWND window = Popup("Plain", {0, 0, 10, 10});
  emu::PumpMessages();
  // Drops what was logged while the window was set up, so that the counts start at 0.
  messageLog.clear();
  std::vector<Seen> seen;
  emu::SetDispatchHook([&](const MSG& msg, emu::DispatchPhase phase) {
    seen.push_back({msg.message, phase, messageLog.size()});
  });
  PostMessageA(window, WM_USER, 0, 0);
  emu::PumpMessages();
  SendMessageA(window, WM_USER + 1, 0, 0);  // sent, not dispatched
  // The hook refers to the local seen and must be gone before it is; the message posted next still
  // reaches the procedure but is not recorded.
  emu::SetDispatchHook(nullptr);
  PostMessageA(window, WM_USER + 2, 0, 0);
  emu::PumpMessages();

  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].message, UINT(WM_USER));
  EXPECT_EQ(seen[0].phase, emu::DispatchPhase::before);
  EXPECT_EQ(seen[0].procCallsBefore, 0u);
  EXPECT_EQ(seen[1].message, UINT(WM_USER));
  EXPECT_EQ(seen[1].phase, emu::DispatchPhase::after);
  EXPECT_EQ(seen[1].procCallsBefore, 1u);
  EXPECT_EQ(CountOf(window, WM_USER + 2), 1);
}

TEST_F(DispatchHook, MayEndARunByDestroyingTheWindowAfterATimerMessage) {
  HWND window = Popup("Plain", {0, 0, 10, 10});
  SetTimer(window, 1, 10, nullptr);
  int timerMessages = 0;
  emu::SetDispatchHook([&](const MSG& msg, emu::DispatchPhase phase) {
    // Counting the after phase lets the procedure have the third message before its window goes.
    if (msg.message == WM_TIMER && phase == emu::DispatchPhase::after && ++timerMessages == 3)
      DestroyWindow(msg.hwnd);
  });
  emu::PumpMessagesFor(200);
  emu::SetDispatchHook(nullptr);
  EXPECT_EQ(timerMessages, 3);
  EXPECT_EQ(CountOf(window, WM_TIMER), 3);
  EXPECT_FALSE(IsWindow(window));
  // The pump runs its full 200 ms though the window is gone after the third timer message.
  EXPECT_EQ(GetTickCount(), 1200u);
}

}  // namespace
}  // namespace user_test
