/*
 * Follows windows through creation, questions about them, and destruction, including windows that
 * belong to another program. The recording procedure logs what each window is sent, so a test can
 * compare the complete sequence, while answer lets it refuse a creation or look at the state in
 * the middle of one. Messages sent during creation and destruction are in the log as soon as the
 * call returns; paints, timers and posted messages need a pump. Native windows and messages to
 * foreign ones are read back from the emulator.
 */
#include <cstring>

#include "tests/unit/user_world.h"

namespace user_test {
namespace {

using Windows = World;

TEST_F(Windows, AShownPopupIsCreatedActivatedAndErasedAtOnceAndPaintedOnce) {
  int createParam = 42;
  CREATESTRUCTA seen{};
  answer = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    // Copied because the structure is guaranteed to exist only while the message is being handled.
    if (message == WM_CREATE) seen = *reinterpret_cast<const CREATESTRUCTA*>(lParam);
    return std::nullopt;
  };
  HWND window = CreateWindowExA(WS_EX_TOPMOST, "Plain", "Screen Saver", WS_POPUP | WS_VISIBLE, 0, 0, 320, 200,
                                nullptr, nullptr, nullptr, &createParam);
  ASSERT_NE(window, nullptr);
  // No pump has run yet, so these were sent from inside CreateWindowExA. WM_PAINT is missing
  // because it waits for the message loop.
  EXPECT_EQ(MessagesOf(window), (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SHOWWINDOW, WM_ACTIVATE,
                                                   WM_SETFOCUS, WM_ERASEBKGND}));
  EXPECT_EQ(seen.lpCreateParams, &createParam);
  // WS_POPUP is the top bit, so the value is negative as a LONG and needs the cast to compare
  // equal.
  EXPECT_EQ(seen.style, LONG(WS_POPUP | WS_VISIBLE));
  EXPECT_EQ(seen.cx, 320);
  EXPECT_EQ(GetForegroundWindow(), window);
  messageLog.clear();
  emu::PumpMessages();
  emu::PumpMessages();
  // The background was erased at creation, so the paint brings no second WM_ERASEBKGND, and once
  // painted the window stays valid through the second pump.
  EXPECT_EQ(MessagesOf(window), (std::vector<UINT>{WM_PAINT}));
}

TEST_F(Windows, AShownChildIsErasedAtItsFirstPaint) {
  HWND parent = Popup("Plain", {0, 0, 100, 100});
  HWND child = Child("Plain", parent, {10, 10, 30, 30});
  ASSERT_NE(child, nullptr);
  // Unlike a popup, a child is neither activated nor erased while it is created; its erase comes
  // inside the first WM_PAINT.
  EXPECT_EQ(MessagesOf(child), (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SHOWWINDOW}));
  emu::PumpMessages();
  EXPECT_EQ(MessagesOf(child),
            (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SHOWWINDOW, WM_PAINT, WM_ERASEBKGND}));
}

TEST_F(Windows, ARefusedCreationDestroysTheWindowAndGivesNone) {
  // The stage of the refusal decides the ending. After WM_CREATE the window gets both WM_DESTROY
  // and WM_NCDESTROY, but a refused WM_NCCREATE is followed by WM_NCDESTROY alone.
  struct Case {
    UINT refusing;
    LRESULT refusal;
    std::vector<UINT> expected;
  } cases[] = {
      {WM_CREATE, -1, {WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}},
      {WM_NCCREATE, FALSE, {WM_NCCREATE, WM_NCDESTROY}},
  };
  for (const Case& c : cases) {
    messageLog.clear();
    answer = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (message == c.refusing) return c.refusal;
      return std::nullopt;
    };
    EXPECT_EQ(Popup("Plain", {0, 0, 50, 50}, 0, "refused"), nullptr);
    ASSERT_FALSE(messageLog.empty());
    // The call returned null, so the log is the one place where the handle of the short-lived
    // window can be found.
    HWND refused = messageLog.front().window;
    EXPECT_EQ(MessagesOf(refused), c.expected);
    EXPECT_FALSE(IsWindow(refused));
    EXPECT_EQ(FindWindowA("Plain", "refused"), nullptr);
    EXPECT_TRUE(emu::Headless()->NativeWindows().empty());
  }
}

TEST_F(Windows, DestroyGoesOwnedFirstThenWindowChildrenAndItsEnd) {
  HWND parent = Popup("Plain", {0, 0, 100, 100});
  HWND first = Child("Plain", parent, {0, 0, 10, 10});
  HWND second = Child("Plain", parent, {10, 0, 20, 10});
  HWND owned = CreateWindowExA(0, "Plain", "owned", WS_POPUP, 0, 0, 5, 5, first, nullptr, nullptr, nullptr);
  ASSERT_NE(owned, nullptr);
  // The owner passed in was a child. Ownership moves up to that child's top-level window, which is
  // why destroying parent takes owned along.
  EXPECT_EQ(GetParent(owned), parent);  // owned by the top-level window
  bool childrenLiveDuringDestroy = false;
  // Looks at the children from inside the parent's WM_DESTROY, a moment that cannot be seen after
  // DestroyWindow returns.
  answer = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (window == parent && message == WM_DESTROY)
      childrenLiveDuringDestroy = IsWindow(first) && IsWindow(second);
    return std::nullopt;
  };
  // The timer and the posted message are left pending on purpose, to see that neither outlives the
  // window.
  SetTimer(parent, 1, 10, nullptr);
  PostMessageA(parent, WM_USER, 0, 0);
  messageLog.clear();

  EXPECT_TRUE(DestroyWindow(parent));
  std::vector<std::pair<HWND, UINT>> order;
  for (const Logged& logged : messageLog)
    if (logged.message == WM_DESTROY || logged.message == WM_NCDESTROY)
      order.emplace_back(logged.window, logged.message);
  // WM_DESTROY goes down the tree and WM_NCDESTROY closes each window on the way back, so the
  // parent's own comes last, after both children are finished in order of creation.
  EXPECT_EQ(order, (std::vector<std::pair<HWND, UINT>>{{owned, WM_DESTROY},
                                                       {owned, WM_NCDESTROY},
                                                       {parent, WM_DESTROY},
                                                       {first, WM_DESTROY},
                                                       {first, WM_NCDESTROY},
                                                       {second, WM_DESTROY},
                                                       {second, WM_NCDESTROY},
                                                       {parent, WM_NCDESTROY}}));
  EXPECT_TRUE(childrenLiveDuringDestroy);
  for (HWND gone : {parent, first, second, owned}) EXPECT_FALSE(IsWindow(gone));
  EXPECT_FALSE(DestroyWindow(parent));
  EXPECT_EQ(emu::TimerCount(), 0);
  messageLog.clear();
  emu::PumpMessagesFor(100);
  EXPECT_TRUE(messageLog.empty());  // its queued message and timer went with it
  EXPECT_EQ(GetForegroundWindow(), nullptr);
}

TEST_F(Windows, CloseByDefaultDestroysAndHandlesAreSmallNumbersNeverReused) {
  HWND window = Popup("Plain", {0, 0, 10, 10});
  // The value fits in 16 bits.
  EXPECT_LT(reinterpret_cast<UINT_PTR>(window), 0x10000u);
  SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window));
  HWND next = Popup("Plain", {0, 0, 10, 10});
  // If the number were given out again, the stale handle would suddenly name the new window and
  // the check below would fail.
  EXPECT_NE(next, window);
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(Windows, AnswerQuestionsAboutThemselves) {
  HWND top = Popup("Plain", {5, 6, 105, 56}, 0, "Screen Saver");
  HWND child = Child("Own", top, {1, 2, 11, 22});
  RECT client{};
  // The client area starts at 0, so right and bottom are the size: 11 - 1 = 10 and 22 - 2 = 20.
  ASSERT_TRUE(GetClientRect(child, &client));
  EXPECT_EQ(client.right, 10);
  EXPECT_EQ(client.bottom, 20);
  EXPECT_EQ(GetParent(child), top);
  EXPECT_EQ(GetParent(top), nullptr);

  // Class names are compared without regard to case, titles exactly. Null matches any class or
  // title, but the search stays among top-level windows, so the "Own" child is not found either.
  EXPECT_EQ(FindWindowA("plain", "Screen Saver"), top);
  EXPECT_EQ(FindWindowA("Plain", "screen saver"), nullptr);
  EXPECT_EQ(FindWindowA(nullptr, "child"), nullptr);  // children are not top-level
  EXPECT_EQ(FindWindowA("Own", nullptr), nullptr);

  char text[8];
  // The size counts the terminating zero, so a buffer of 8 takes 7 characters of the title and
  // cuts off the rest.
  EXPECT_EQ(GetWindowTextA(top, text, sizeof text), 7);
  EXPECT_STREQ(text, "Screen ");
  EXPECT_TRUE(SetWindowTextA(top, "Other"));
  EXPECT_EQ(GetWindowTextA(top, text, sizeof text), 5);
  EXPECT_STREQ(text, "Other");

  EXPECT_TRUE(IsWindowEnabled(top));
  // The result tells whether the window was disabled before, not whether the call succeeded: false
  // for the first call, true for the next two.
  EXPECT_FALSE(EnableWindow(top, FALSE));
  EXPECT_TRUE(EnableWindow(top, FALSE));
  EXPECT_FALSE(IsWindowEnabled(top));
  EXPECT_TRUE(EnableWindow(top, TRUE));
  // Three calls but two changes: disabling a window that is already disabled sends nothing.
  EXPECT_EQ(CountOf(top, WM_ENABLE), 2);

  EXPECT_TRUE(IsWindow(GetDesktopWindow()));
  ASSERT_TRUE(GetClientRect(GetDesktopWindow(), &client));
  EXPECT_EQ(client.right, 320);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 320);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 200);
  EXPECT_FALSE(IsWindow(nullptr));
  EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(UINT_PTR(123456))));
}

TEST_F(Windows, ClassesAreUniqueAndStayWhileTheirWindowsLive) {
  WNDCLASSA again{};
  again.lpfnWndProc = RecordingProc;
  // Differs from the registered "Plain" in case alone, which still makes it a duplicate.
  again.lpszClassName = "PLAIN";
  EXPECT_EQ(RegisterClassA(&again), 0);
  again.lpszClassName = "NoProc";
  again.lpfnWndProc = nullptr;
  EXPECT_EQ(RegisterClassA(&again), 0);
  EXPECT_EQ(CreateWindowExA(0, "Unknown", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
            nullptr);
  // WS_CHILD needs a parent. The desktop counts as one, as the next creation shows.
  EXPECT_EQ(CreateWindowExA(0, "Plain", "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
            nullptr);
  HWND ofDesktop =
      CreateWindowExA(0, "Plain", "", WS_CHILD, 0, 0, 1, 1, GetDesktopWindow(), nullptr, nullptr, nullptr);
  EXPECT_NE(ofDesktop, nullptr);
  DestroyWindow(ofDesktop);

  HWND window = Popup("Plain", {0, 0, 1, 1});
  // Fails while a window of the class exists; once the window is destroyed the same call succeeds,
  // and the name can then no longer create anything.
  EXPECT_FALSE(UnregisterClassA("Plain", nullptr));
  DestroyWindow(window);
  EXPECT_TRUE(UnregisterClassA("Plain", nullptr));
  EXPECT_EQ(Popup("Plain", {0, 0, 1, 1}), nullptr);
}

TEST_F(Windows, AForeignParentHoldsAChildUntilItGoes) {
  const std::uint32_t foreignId = 0x3a00007;
  // For a foreign window the handle is simply its id. It means nothing until the emulator is told
  // of the window, as the check before AddForeignWindow shows.
  HWND foreign = reinterpret_cast<HWND>(UINT_PTR(foreignId));
  EXPECT_FALSE(IsWindow(foreign));
  emu::AddForeignWindow(foreignId, {40, 30, 200, 150}, "ControlPanel", "Display");
  EXPECT_TRUE(IsWindow(foreign));
  RECT client{};
  ASSERT_TRUE(GetClientRect(foreign, &client));
  EXPECT_EQ(client.right, 160);
  EXPECT_EQ(client.bottom, 120);

  // Wider than its parent: what lies beyond the parent is not drawn.
  HWND preview = CreateWindowExA(0, "Own", "Preview", WS_CHILD | WS_VISIBLE, 0, 0, client.right + 20,
                                 client.bottom, foreign, nullptr, nullptr, nullptr);
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(GetParent(preview), foreign);
  // The headless display files native windows under the handle's value as 32 bits.
  auto previewId = std::uint32_t(reinterpret_cast<UINT_PTR>(preview));
  ASSERT_EQ(emu::Headless()->NativeWindows().count(previewId), 1u);
  const emu::NativeWindowRequest& native = emu::Headless()->NativeWindows().at(previewId);
  EXPECT_EQ(native.foreignParent, foreignId);
  // A child of a foreign window gets a native window of its own, placed in screen coordinates: its
  // (0, 0) lies at the parent's (40, 30), and 30 + 120 = 150.
  EXPECT_EQ(native.screenRect.left, 40);
  EXPECT_EQ(native.screenRect.bottom, 150);
  emu::PumpMessages();
  const std::span<const std::uint8_t> screen = gdi::Pixels(emu::ScreenSurface());
  // Index is row x 320 + column. The preview is 160 + 20 = 180 wide and would reach column 220,
  // but white ends at 199, the parent's last column; 200 and 39 stay black.
  EXPECT_EQ(screen[30 * 320 + 40], 255);  // the white class brush, at the parent's place
  EXPECT_EQ(screen[30 * 320 + 199], 255);
  EXPECT_EQ(screen[30 * 320 + 200], 0);
  EXPECT_EQ(screen[30 * 320 + 39], 0);

  // The message does not enter this program's queue. The emulator keeps it in a list, where handle
  // and parameters can be checked.
  EXPECT_TRUE(PostMessageA(foreign, WM_HELP, UINT_PTR(foreign), 7));
  ASSERT_EQ(emu::ForeignPostedMessages().size(), 1u);
  EXPECT_EQ(emu::ForeignPostedMessages()[0].message, WM_HELP);
  EXPECT_EQ(emu::ForeignPostedMessages()[0].lParam, 7);
  EXPECT_EQ(FindWindowA("ControlPanel", "Display"), foreign);
  EXPECT_TRUE(SetForegroundWindow(foreign));
  EXPECT_EQ(GetForegroundWindow(), foreign);

  // Takes the preview down as well, and its procedure still gets WM_DESTROY. From then on the id
  // is no window again: posting to it fails and it is refused as a parent.
  emu::RemoveForeignWindow(foreignId);
  EXPECT_EQ(CountOf(preview, WM_DESTROY), 1);
  EXPECT_FALSE(IsWindow(preview));
  EXPECT_FALSE(IsWindow(foreign));
  EXPECT_FALSE(PostMessageA(foreign, WM_HELP, 0, 0));
  EXPECT_EQ(CreateWindowExA(0, "Own", "Preview", WS_CHILD, 0, 0, 1, 1, foreign, nullptr, nullptr, nullptr),
            nullptr);
}

TEST_F(Windows, IconsComeOnlyFromTheResourcesOrTheStock) {
  // MAKEINTRESOURCEA passes a number in place of a name. With a module the number is looked up in
  // that module's resources; with null it must be a stock icon, which 32512 is and 100 is not.
  EXPECT_EQ(LoadIconA(emu::ProgramModule(), MAKEINTRESOURCEA(100)), nullptr);  // no such icon group
  EXPECT_NE(LoadIconA(emu::ProgramModule(), MAKEINTRESOURCEA(102)), nullptr);
  EXPECT_NE(LoadIconA(nullptr, MAKEINTRESOURCEA(32512)), nullptr);
  EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(100)), nullptr);
}

}  // namespace
}  // namespace user_test
