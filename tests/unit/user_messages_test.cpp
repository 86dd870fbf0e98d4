/*
 * Checks how the emulated message loop orders, filters, sends and waits. Messages are posted,
 * injected or produced by timers, then taken either by TakeAll, which reads the queue directly, or
 * by the emu pump functions, which dispatch to the recording procedure and so fill messageLog.
 * Timer tests compare ticks on the virtual clock, which moves when a test advances it or when a
 * loop waits for the next timer; two tests switch to the real clock and allow some slack. A first
 * pump after creating a window gets its initial paint out of the way wherever that would disturb
 * the result.
 */
#include <sys/resource.h>

#include <chrono>

#include "tests/unit/user_world.h"

namespace user_test {
namespace {

using Messages = World;

// Empties the queue without dispatching, apart from WM_PAINT. Removing a paint message does not
// make its window valid, so it would come back on each peek; dispatching it lets the default
// procedure validate. The limit of 50 ends the loop if messages keep coming. A range of 0 to 0
// means no range filter.
std::vector<UINT> TakeAll(HWND filter = nullptr, UINT first = 0, UINT last = 0) {
  std::vector<UINT> taken;
  MSG msg{};
  while (taken.size() < 50 && PeekMessageA(&msg, filter, first, last, PM_REMOVE)) {
    taken.push_back(msg.message);
    if (msg.message == WM_PAINT) DispatchMessageA(&msg);  // validates
  }
  return taken;
}

// The sources are set up in nearly the reverse of the expected order, so arrival order cannot
// explain the result: posted messages, input, quit, paint, timer. There is no pump after Popup
// because the first WM_PAINT has to be still pending. No WM_CHAR appears, as TakeAll does not
// translate keys.
TEST_F(Messages, ComeInThePlatformsOrderOfPriority) {
  HWND window = Popup("Plain", {0, 0, 10, 10});
  SetTimer(window, 1, 20, nullptr);
  emu::AdvanceTicks(20);
  emu::InjectKey('A');
  PostQuitMessage(3);
  PostMessageA(window, WM_USER, 0, 0);
  EXPECT_EQ(TakeAll(), (std::vector<UINT>{WM_USER, WM_KEYDOWN, WM_KEYUP, WM_QUIT, WM_PAINT, WM_TIMER}));
}

TEST_F(Messages, PeekFiltersByWindowAndRange) {
  HWND a = Popup("Plain", {0, 0, 10, 10});
  HWND b = Popup("Plain", {0, 0, 10, 10});
  HWND childOfA = Child("Plain", a, {0, 0, 5, 5});
  emu::PumpMessages();
  // The same five messages are posted for each case. A filter of -1 selects those posted to no
  // window, and the quit comes with it, whereas a filter on a real window holds the quit back. In
  // the last case the range drops WM_USER and the window filter drops WM_USER + 1, which belongs
  // to b.
  struct Case {
    HWND filter;
    UINT first, last;
    std::vector<UINT> taken;
  } cases[] = {
      {nullptr, 0, 0, {WM_USER, WM_USER + 1, WM_USER + 2, WM_APP, WM_QUIT}},
      {a, 0, 0, {WM_USER, WM_USER + 2}},  // a child's messages come with its parent's
      {b, 0, 0, {WM_USER + 1}},
      {reinterpret_cast<HWND>(INT_PTR(-1)), 0, 0, {WM_APP, WM_QUIT}},
      {nullptr,
       WM_USER + 1,
       WM_USER + 2,
       {WM_USER + 1, WM_USER + 2, WM_QUIT}},  // no range keeps out the quit
      {a, WM_USER + 1, WM_USER + 2, {WM_USER + 2}},
  };
  for (const Case& c : cases) {
    PostMessageA(a, WM_USER, 0, 0);
    PostMessageA(b, WM_USER + 1, 0, 0);
    PostMessageA(childOfA, WM_USER + 2, 0, 0);
    PostMessageA(nullptr, WM_APP, 0, 0);
    PostQuitMessage(0);
    EXPECT_EQ(TakeAll(c.filter, c.first, c.last), c.taken);
    // Takes what the filter left behind, so the next case starts from an empty queue.
    TakeAll();
  }
}

TEST_F(Messages, PeekWithoutRemovingLeavesTheMessage) {
  HWND window = Popup("Plain", {0, 0, 10, 10});
  emu::PumpMessages();
  PostMessageA(window, WM_USER, 5, 6);
  MSG msg{};
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD));
  EXPECT_EQ(msg.hwnd, window);
  EXPECT_EQ(msg.wParam, 5u);
  EXPECT_EQ(msg.lParam, 6);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  // A handle that names no window is an error, reported as -1 and not as the 0 that stands for
  // WM_QUIT. A loop that tests only for non-zero would run on.
  EXPECT_EQ(GetMessageA(&msg, reinterpret_cast<HWND>(UINT_PTR(9999)), 0, 0), -1);
}

TEST_F(Messages, SendCallsDirectlyAndNests) {
  HWND a = Popup("Plain", {0, 0, 10, 10});
  HWND b = Popup("Plain", {0, 0, 10, 10});
  std::vector<std::string> trace;
  // The lambda refers to locals of the test. TearDown sets answer to null before it resets the
  // world, so a message sent during the reset cannot reach locals that are gone.
  answer = [&](HWND window, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message < WM_USER) return std::nullopt;
    std::string entry = window == a ? "a" : "b";  // a literal + a temporary trips GCC 12's -Wrestrict at -O3
    trace.push_back(entry += std::to_string(message - WM_USER));
    if (message == WM_USER) return 1 + SendMessageA(b, WM_USER + 1, 0, 0);
    if (message == WM_USER + 1) return 10 + SendMessageA(a, WM_USER + 2, wParam, 0);
    return 100;
  };
  // Each level adds its share to the result of the send inside it: 1 + (10 + 100) = 111. The trace
  // shows that a is entered again while its first message is still being handled.
  EXPECT_EQ(SendMessageA(a, WM_USER, 0, 0), 111);
  EXPECT_EQ(trace, (std::vector<std::string>{"a0", "b1", "a2"}));
  EXPECT_EQ(SendMessageA(reinterpret_cast<HWND>(UINT_PTR(9999)), WM_USER, 0, 0), 0);
}

// Like a modal prompt inside a sent message: its own loop keeps the window's
// timer running, and the send returns when that loop ends.
TEST_F(Messages, ANestedLoopInsideASendKeepsTimersComing) {
  HWND window = Popup("Plain", {0, 0, 10, 10});
  emu::PumpMessages();
  SetTimer(window, 0, 1, nullptr);
  int ticksInPrompt = 0;
  bool prompting = false;
  answer = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_TIMER && prompting) ++ticksInPrompt;
    if (message != WM_APP) return std::nullopt;
    prompting = true;
    MSG msg{};
    // GetMessageA moves the virtual clock to the next timer while it waits, which is what brings
    // the loop to its end. The time is tested before the wait, so at 93 ms the loop still goes in
    // and comes out at 109.
    DWORD end = GetTickCount() + 100;
    while (GetTickCount() < end && GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
    prompting = false;
    return 7;
  };
  EXPECT_EQ(SendMessageA(window, WM_APP, 0, 0), 7);
  EXPECT_EQ(ticksInPrompt, 7);  // at 15, 31, ... 93 ms, and the one at 109 that ends the wait
}

TEST_F(Messages, TimersWaitBehindPostedMessagesAndNeverPileUp) {
  HWND window = Popup("Plain", {0, 0, 10, 10});
  emu::PumpMessages();
  SetTimer(window, 1, 10, nullptr);
  emu::AdvanceTicks(1000);  // a hundred periods
  int reposts = 0;
  answer = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // The first four calls post another message and the fifth does not, so WM_USER comes five
    // times. The timer has been due since before the first of them and still has to wait for an
    // empty queue.
    if (message == WM_USER && ++reposts < 5) PostMessageA(window, WM_USER, 0, 0);
    return std::nullopt;
  };
  PostMessageA(window, WM_USER, 0, 0);
  messageLog.clear();
  emu::PumpMessages();
  EXPECT_EQ(MessagesOf(window), (std::vector<UINT>{WM_USER, WM_USER, WM_USER, WM_USER, WM_USER, WM_TIMER}));
}

TEST_F(Messages, TimerPeriodsAreAtLeastTheResolution) {
  HWND window = Popup("Plain", {0, 0, 10, 10});
  emu::PumpMessages();
  // A shorter period, 0 included, is raised to the resolution: 1 ms at 10000 us gives 100 / 10 =
  // 10 messages. A longer one stays as it is, so 25 ms gives 4. At 16000 us, 100 / 16 = 6.25
  // leaves 6 whole periods.
  struct Case {
    std::uint32_t resolutionUs;
    UINT period;
    int timersIn100Ms;
  } cases[] = {{10000, 1, 10}, {10000, 0, 10}, {10000, 25, 4}, {1000, 1, 100}, {16000, 1, 6}, {15625, 1, 6}};
  for (const Case& c : cases) {
    emu::SetTimerResolutionUs(c.resolutionUs);
    SetTimer(window, 1, c.period, nullptr);
    messageLog.clear();
    emu::PumpMessagesFor(100);
    EXPECT_EQ(CountOf(window, WM_TIMER), c.timersIn100Ms) << c.resolutionUs << " " << c.period;
  }
}

TEST_F(Messages, SettingATimerAgainReplacesIt) {
  HWND window = Popup("Plain", {0, 0, 10, 10});
  emu::PumpMessages();
  EXPECT_EQ(SetTimer(window, 5, 50, nullptr), 5u);
  EXPECT_EQ(SetTimer(window, 5, 20, nullptr), 5u);
  EXPECT_NE(SetTimer(window, 0, 1000, nullptr), 0u);  // id 0 still gives a non-zero result
  // The second call with id 5 took the first one's place, so with the id 0 timer there are two and
  // not three.
  EXPECT_EQ(emu::TimerCount(), 2);
  messageLog.clear();
  emu::PumpMessagesFor(100);
  int fives = 0;
  for (const Logged& logged : messageLog) fives += logged.message == WM_TIMER && logged.wParam == 5;
  // At 20, 40, 60, 80 and 100 ms. A surviving 50 ms timer would have added two more.
  EXPECT_EQ(fives, 5);
  EXPECT_TRUE(KillTimer(window, 5));
  EXPECT_FALSE(KillTimer(window, 5));
  EXPECT_EQ(SetTimer(reinterpret_cast<HWND>(UINT_PTR(9999)), 1, 10, nullptr), 0u);
}

TEST_F(Messages, ThreadTimersWithCallbacksAreCalledByDispatch) {
  // A lambda must capture nothing to convert to a TIMERPROC, so the count is static, and it is set
  // back to 0 in case the test runs more than once in a process.
  static int calls = 0;
  calls = 0;
  TIMERPROC callback = [](HWND window, UINT message, UINT_PTR, DWORD) {
    if (!window && message == WM_TIMER) ++calls;
  };
  UINT_PTR id = SetTimer(nullptr, 0, 10, callback);
  EXPECT_NE(id, 0u);
  EXPECT_NE(SetTimer(nullptr, 0, 10, callback), id);  // a new one each time
  EXPECT_TRUE(KillTimer(nullptr, id));
  // The messages of a thread timer have no window and never reach messageLog, hence the count in
  // the callback. Just the second timer is left, and its 10 ms are raised to the default 15.625
  // ms.
  emu::PumpMessagesFor(47);  // at 15, 31 and 46 ms
  EXPECT_EQ(calls, 3);
}

// Ticks of the WM_TIMER messages of window over the next `milliseconds`,
// counted from now.
std::vector<DWORD> TimerTicks(HWND window, DWORD milliseconds) {
  DWORD start = GetTickCount();
  messageLog.clear();
  emu::PumpMessagesFor(milliseconds);
  std::vector<DWORD> ticks;
  for (const Logged& logged : messageLog)
    if (logged.window == window && logged.message == WM_TIMER) ticks.push_back(logged.tick - start);
  return ticks;
}

TEST_F(Messages, ShortTimersKeepThePlatformsPaceOf64ASecond) {
  HWND window = Popup("Plain", {0, 0, 10, 10});
  emu::PumpMessages();
  SetTimer(window, 1, 1, nullptr);
  // Due times are whole multiples of 15.625 ms cut down to a millisecond: 2 x 15.625 = 31.25 gives
  // 31, and 9 x 15.625 = 140.625 gives 140. Adding a rounded 15 each time would drift to 30, 45
  // and so on.
  EXPECT_EQ(TimerTicks(window, 141), (std::vector<DWORD>{15, 31, 46, 62, 78, 93, 109, 125, 140}));
  // A loop that comes late gets one message, and the pace goes on from the start.
  SetTimer(window, 1, 1, nullptr);
  emu::AdvanceTicks(40);
  EXPECT_EQ(TimerTicks(window, 23), (std::vector<DWORD>{0, 6, 22}));  // at 40, 46 and 62 ms
}

TEST_F(Messages, ShortTimersKeepThePaceOnTheRealClock) {
  emu::UseRealClock();
  HWND window = Popup("Plain", {0, 0, 10, 10});
  emu::PumpMessages();
  SetTimer(window, 1, 1, nullptr);
  std::vector<DWORD> ticks = TimerTicks(window, 1000);
  // Message k may come late but not before k periods have passed; the third, for example, not
  // before 46 ms. One second holds 1000 / 15.625 = 64 periods, which is the upper bound below.
  for (std::size_t k = 1; k <= ticks.size(); ++k)
    EXPECT_GE(ticks[k - 1], DWORD(k * 15625 / 1000)) << "message " << k << " came early";
  EXPECT_LE(ticks.size(), 64u);
  EXPECT_GE(ticks.size(), 40u) << "a loaded machine may delay some, but the pace does not drift";
}

TEST_F(Messages, AnIdleLoopJumpsTheVirtualClockToTheNextTimer) {
  HWND window = Popup("Plain", {0, 0, 10, 10});
  emu::PumpMessages();
  SetTimer(window, 1, 250, nullptr);
  DWORD start = GetTickCount();
  MSG msg{};
  ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_TIMER);
  // No real time has to pass: the wait itself sets the clock forward by exactly the period. It
  // does not count as a stall, because a timer was there to wait for.
  EXPECT_EQ(GetTickCount() - start, 250u);
  EXPECT_EQ(emu::IdleStalls(), 0);
}

// With no window, timer or message, nothing could ever end the wait on the virtual clock.
// GetMessageA then reports a quit and counts one stall, which lets a test notice a loop that ran
// dry.
TEST_F(Messages, AnIdleLoopWithNothingToWaitForEndsInsteadOfHanging) {
  MSG msg{};
  EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(emu::IdleStalls(), 1);
}

TEST_F(Messages, TheRealClockSleepsUntilTheTimerWithoutSpinning) {
  emu::UseRealClock();
  HWND window = Popup("Plain", {0, 0, 10, 10});
  emu::PumpMessages();
  // Measured from before the timer is set, so a preemption in between cannot
  // make the wait look shorter than the period.
  auto start = std::chrono::steady_clock::now();
  SetTimer(window, 1, 60, nullptr);
  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  MSG msg{};
  ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  auto waited =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  getrusage(RUSAGE_SELF, &after);
  // User time of the whole process in milliseconds. A loop that polled for the 60 ms would use
  // nearly that much, while the limit is half of the time waited.
  auto cpu = [](const rusage& r) { return r.ru_utime.tv_sec * 1000 + r.ru_utime.tv_usec / 1000; };
  EXPECT_EQ(msg.message, WM_TIMER);
  EXPECT_GE(waited.count(), 55);
  EXPECT_LT(cpu(after) - cpu(before), waited.count() / 2);  // asleep, not spinning
}

TEST_F(Messages, TranslateTurnsKeysIntoCharactersThatComeNext) {
  HWND window = Popup("Plain", {0, 0, 10, 10});
  emu::PumpMessages();
  emu::InjectKey('Q');
  // Shift is pressed and not released, so it still holds for the second Q. VK_LEFT has no
  // character and adds nothing to the typed text.
  emu::InjectKeyEvent(VK_SHIFT, true);
  emu::InjectKey('Q');
  emu::InjectKey(VK_LEFT);
  messageLog.clear();
  emu::PumpMessages();
  std::string typed;
  for (const Logged& logged : messageLog)
    if (logged.message == WM_CHAR) typed += char(logged.wParam);
  EXPECT_EQ(typed, "qQ");
  // The release of the first Q was already waiting when its press was translated. The character
  // still comes before it, since posted messages go ahead of input.
  EXPECT_EQ(MessagesOf(window)[1], WM_CHAR);  // right after its key
}

}  // namespace
}  // namespace user_test
