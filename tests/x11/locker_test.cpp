// The lock on X11 as an attacker tries it: `quellix /s` with the password on
// becomes the locker, which holds the screen whatever happens to the saver
// it runs (killed, faulting, an X error, its X client killed), comes back
// when its own X client is killed, takes keys only while it holds the
// keyboard and never from another client, slows guessing down, locks once
// for two starts, says why a password cannot be checked, and stands on the
// monitor with the pointer and over all of a screen that grows. With a
// desktop of the test's own below, watched hundreds of times a second.
// GoogleTest comes before Xlib, whose macros (None, Bool) clash with its names.
// clang-format off
#include "tests/x11/password_session.h"
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xrandr.h>
#include <X11/keysym.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include "platform/emu/x11/x_errors.h"
#include "platform/locker/prompt_window.h"
#include "tests/x11/colormap_answering_manager.h"
#include "tests/x11/screen_image.h"
#include "tests/x11/screen_size.h"
#include "tests/support/screen_watch.h"
// clang-format on

namespace x11test {
namespace {

using Clock = std::chrono::steady_clock;

// The longest the screen may stay open after the locker's X client is
// killed: the README names it, beside what it measured.
constexpr auto kUncoveredAtMost = std::chrono::seconds(2);

bool Says(SaverProcess& process, const std::string& text) {
  return WaitUntil([&] { return process.errors().find(text) != std::string::npos; });
}

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class Locker : public PasswordSession {
 protected:
  explicit Locker(int width = 400, int height = 300, int depth = 24)
      : PasswordSession(width, height, depth) {}

  // Locked, with the saver's picture showing.
  std::unique_ptr<SaverProcess> StartLocked() {
    LockWith("pw");
    MapDesktop(other_, kWidth, kHeight);
    auto locker = Start({"/s"});
    EXPECT_TRUE(WaitUntil([&] { return Locked() && SaverUnder(*locker) > 0 && PictureShown(); }))
        << locker->errors();
    return locker;
  }

  // Something of the saver's on a black screen.
  bool PictureShown() {
    ScreenImage screen(other_, DefaultRootWindow(other_), kWidth, kHeight);
    for (int y = 0; y < kHeight; y += 4)
      for (int x = 0; x < kWidth; x += 4)
        if (screen.Pixel(x, y) != 0) return true;
    return false;
  }

  // The right password ends the locker with 0, and its saver with it.
  void Unlock(SaverProcess& locker) { Unlock(locker, WholeScreen()); }
  void Unlock(SaverProcess& locker, const Monitor& promptOn) {
    pid_t saver = SaverUnder(locker);
    ASSERT_TRUE(BringPrompt(promptOn)) << locker.errors();
    ASSERT_TRUE(WaitUntil([&] { return PromptTakesKeys(promptOn); })) << locker.errors();
    Type("pw");
    Press(XK_Return);
    EXPECT_EQ(locker.WaitForExit(), 0) << locker.errors();
    if (saver > 0) {
      EXPECT_TRUE(WaitUntil([&] { return kill(saver, 0) != 0; })) << "the saver outlived the lock";
    }
  }

  // A new saver, not the one given, draws again.
  bool SaverBack(SaverProcess& locker, pid_t old) {
    return WaitUntil([&] {
      pid_t now = SaverUnder(locker);
      return now > 0 && now != old && SaverWindowIn(CoveringWindow()) != 0 && PictureShown();
    });
  }

  // The MIT-SHM segments of the client that made window: the saver's
  // pictures go through them, and without them its next frame is an error.
  void DetachSegmentsOf(::Window window) {
    emu::x11::ErrorTrap trap(other_);
    XID base = window & ~XID(0x1FFFFF);
    for (XID id = base + 1; id < base + 0x400; ++id) {
      XShmSegmentInfo segment{};
      segment.shmseg = id;
      XShmDetach(other_, &segment);
    }
    trap.Finish();
  }
};

struct Fault {
  const char* what;
  const char* said;
  std::function<void(pid_t saver, ::Window window)> make;
};

TEST_F(Locker, FaultsOfTheSaverOpenNothingAndItComesBack) {
  const Fault faults[] = {
      {"killed", "was killed by signal 9", [](pid_t saver, ::Window) { kill(saver, SIGKILL); }},
      {"a fault", "exited with code 3",
       [](pid_t saver, ::Window) { kill(saver, SIGSEGV); }},  // its fault guard
      {"an X error", "exited with code 2", [this](pid_t, ::Window window) { DetachSegmentsOf(window); }},
      {"its X client killed", "the saver exited",
       [this](pid_t, ::Window window) { XKillClient(other_, window); }},
  };
  auto locker = StartLocked();
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.what);
    pid_t saver = SaverUnder(*locker);
    ::Window window = SaverWindowIn(CoveringWindow());
    ASSERT_GT(saver, 0);
    ASSERT_NE(window, 0u);
    ScreenWatch watch(*server_, kWidth, kHeight);
    fault.make(saver, window);
    XSync(other_, False);
    EXPECT_TRUE(Says(*locker, fault.said)) << locker->errors();
    EXPECT_TRUE(SaverBack(*locker, saver)) << locker->errors();
    watch.LookAgain();
    EXPECT_GT(watch.looks(), 10);
    EXPECT_EQ(watch.desktopSeen(), 0) << "the desktop showed";
    EXPECT_EQ(watch.keyboardTaken(), 0) << "another client got the keyboard";
    EXPECT_TRUE(Locked());
  }
  EXPECT_EQ(Count(locker->errors(), "the screen stays locked, and the saver starts again"), 4);
  Unlock(*locker);
}

// Any client may kill any other's connection; the screen is open until the
// locker has connected again and covered it.
TEST_F(Locker, ItsOwnXClientKilledItCoversTheScreenAgainAtOnce) {
  auto locker = StartLocked();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ::Window cover = CoveringWindow();
    ASSERT_NE(cover, 0u);
    pid_t saver = SaverUnder(*locker);
    ScreenWatch watch(*server_, kWidth, kHeight);
    auto killed = Clock::now();
    XKillClient(other_, cover);
    XSync(other_, False);
    // The new connection may be given the old one's ids: the cover's too.
    ASSERT_TRUE(WaitUntil([&] {
      return Count(locker->errors(), "connected again") == round + 1 && Locked();
    })) << locker->errors();
    EXPECT_TRUE(SaverBack(*locker, saver)) << locker->errors();
    watch.LookAgain();
    if (watch.desktopSeen() > 0) {
      EXPECT_LT(watch.lastDesktop() - killed, kUncoveredAtMost);
    }
    EXPECT_TRUE(locker->Running());
  }
  EXPECT_EQ(Count(locker->errors(), "connected again"), 3) << locker->errors();
  Unlock(*locker);
}

// What is typed into the prompt is the locker's: the saver killed while the
// prompt is up, or the locker's own X client, changes nothing of it. The
// prompt shows again, and what was typed before still counts.
TEST_F(Locker, ThePromptOutlivesTheSaverAndTheConnection) {
  struct Blow {
    const char* what;
    const char* said;
    std::function<void(SaverProcess& locker)> strike;
  };
  const Blow blows[] = {
      {"the saver killed", "the saver was killed by signal 9",
       [](SaverProcess& locker) { kill(SaverUnder(locker), SIGKILL); }},
      {"its X client killed", "connected again",
       [this](SaverProcess&) { XKillClient(other_, CoveringWindow()); }},
  };
  auto locker = StartLocked();
  ASSERT_TRUE(BringPrompt());
  Type("p");
  for (const Blow& blow : blows) {
    SCOPED_TRACE(blow.what);
    pid_t saver = SaverUnder(*locker);
    blow.strike(*locker);
    XSync(other_, False);
    EXPECT_TRUE(Says(*locker, blow.said)) << locker->errors();
    EXPECT_TRUE(SaverBack(*locker, saver)) << locker->errors();
    EXPECT_TRUE(WaitUntil([&] { return PromptShown() && PromptTakesKeys(); })) << locker->errors();
  }
  Type("w");
  Press(XK_Return);
  EXPECT_EQ(locker->WaitForExit(), 0) << locker->errors();
}

// A window another client makes inside the lock would hide the picture and
// the prompt: it goes at once, inside the cover or inside the saver's window.
TEST_F(Locker, AWindowThatAnotherClientMakesInsideTheLockIsDestroyed) {
  auto locker = StartLocked();
  ::Window cover = CoveringWindow();
  for (::Window parent : {cover, SaverWindowIn(cover)}) {
    ::Window stranger =
        XCreateSimpleWindow(other_, parent, 0, 0, unsigned(kWidth), unsigned(kHeight), 0, 0, 0);
    XSelectInput(other_, stranger, StructureNotifyMask);
    XMapRaised(other_, stranger);
    XSync(other_, False);
    EXPECT_TRUE(WaitForEvent(other_, [&](const XEvent& event) {
      return event.type == DestroyNotify && event.xdestroywindow.window == stranger;
    })) << locker->errors();
  }
  EXPECT_TRUE(Says(*locker, "another client made a window inside the lock"));
  Unlock(*locker);
}

// While another client holds the keyboard, what is typed goes there: the
// prompt says so and takes nothing, until the keyboard is the locker's.
TEST_F(Locker, APromptTakesNoKeysWhileAnotherClientHoldsTheKeyboard) {
  LockWith("pw");
  Display* holder = server_->Connect();
  ASSERT_EQ(
      XGrabKeyboard(holder, DefaultRootWindow(holder), False, GrabModeAsync, GrabModeAsync, CurrentTime),
      GrabSuccess);
  XSync(holder, False);
  auto locker = Start({"/s"});
  ASSERT_TRUE(Says(*locker, "another client holds the keyboard or the pointer"));
  ASSERT_TRUE(WaitUntil([&] { return CoveringWindow() != 0 && SaverUnder(*locker) > 0; }));
  ASSERT_TRUE(WaitUntil([&] {
    XTestFakeButtonEvent(other_, 1, True, CurrentTime);
    XTestFakeButtonEvent(other_, 1, False, CurrentTime);
    XSync(other_, False);
    return PromptShown();
  })) << "a click brings the prompt";
  EXPECT_FALSE(PromptTakesKeys());
  Type("pw");
  Press(XK_Return);
  XSync(holder, False);
  EXPECT_TRUE(XPending(holder) > 0) << "the keys went to the client that holds the keyboard";
  EXPECT_TRUE(locker->Running());
  XUngrabKeyboard(holder, CurrentTime);
  XCloseDisplay(holder);
  ASSERT_TRUE(WaitUntil([&] { return PromptShown() && PromptTakesKeys(); }));
  Type("pw");
  Press(XK_Return);
  EXPECT_EQ(locker->WaitForExit(), 0) << locker->errors();
}

// Another client may send any event (XSendEvent): keys, or word that the
// lock's window was unmapped or destroyed, or that the screen shrank. Only
// the server's count: the same window covers the whole screen, the same
// saver draws in it, and the prompt takes only what is typed.
TEST_F(Locker, EventsThatAnotherClientSendsAreIgnored) {
  auto locker = StartLocked();
  ASSERT_TRUE(BringPrompt());
  ::Window cover = CoveringWindow();
  ::Window root = DefaultRootWindow(other_);
  pid_t saver = SaverUnder(*locker);
  ScreenWatch watch(*server_, kWidth, kHeight);
  auto send = [&](int type, ::Window to, KeySym key) {
    XEvent event{};
    event.type = type;
    event.xany.display = other_;
    event.xany.window = to;  // for the structure events, the window it is about too
    event.xconfigure.window = to;
    event.xconfigure.width = event.xconfigure.height = 10;
    if (key != NoSymbol) {
      event.xkey.root = root;
      event.xkey.keycode = XKeysymToKeycode(other_, key);
      event.xkey.same_screen = True;
    }
    XSendEvent(other_, to, True, key != NoSymbol ? KeyPressMask : StructureNotifyMask, &event);
  };
  send(ConfigureNotify, root, NoSymbol);
  send(UnmapNotify, cover, NoSymbol);
  send(DestroyNotify, cover, NoSymbol);
  for (KeySym key : {XK_p, XK_w, XK_Return}) send(KeyPress, cover, key);
  XSync(other_, False);
  // Typed after them, so heard after them.
  Type("wrong");
  Press(XK_Return);
  ASSERT_TRUE(Says(*locker, "a wrong password (1 in a row)")) << "the keys sent unlocked it";
  EXPECT_TRUE(Says(*locker, "events that another client sent to the lock are ignored"));
  EXPECT_EQ(locker->errors().find("destroyed the lock's window"), std::string::npos);
  EXPECT_EQ(CoveringWindow(), cover);
  EXPECT_EQ(SaverUnder(*locker), saver);
  watch.LookAgain();
  EXPECT_EQ(watch.desktopSeen(), 0) << "the desktop showed";
  Unlock(*locker);
}

// The saver is a program of its own, which may hang, be stopped, or send
// the locker what it likes over its links: none of that opens the lock or
// keeps the prompt away. A key it does not answer brings the prompt all the
// same; a window it names that is not its own inside the lock (the root:
// new windows of other programs would go) is not taken.
TEST_F(Locker, ASaverThatHangsOrMisbehavesNeitherOpensNorJamsTheLock) {
  struct Misbehaviour {
    const char* hostile;  // the test's hostile saver's way; null: quellix, stopped
    const char* said;
  };
  const Misbehaviour misbehaviours[] = {
      {nullptr, "the saver does not answer a key: the prompt comes without it"},
      {"floods", "is not one inside the lock: it is not taken"},
      {"names", "is not one inside the lock: it is not taken"},
      {"garbles", "the saver does not answer a key: the prompt comes without it"},
  };
  LockWith("pw");
  MapDesktop(other_, kWidth, kHeight);
  for (const Misbehaviour& misbehaviour : misbehaviours) {
    SCOPED_TRACE(misbehaviour.hostile ? misbehaviour.hostile : "stopped");
    auto locker = misbehaviour.hostile
                      ? Start({"--saver", QUELLIX_HOSTILE_SAVER}, uid_t(-1),
                              {std::string("QUELLIX_TEST_HOSTILE=") + misbehaviour.hostile}, QUELLIX_LOCKER)
                      : Start({"/s"});
    ASSERT_TRUE(WaitUntil([&] { return Locked() && SaverUnder(*locker) > 0; })) << locker->errors();
    if (!misbehaviour.hostile) {
      ASSERT_TRUE(WaitUntil([&] { return PictureShown(); }));
      kill(SaverUnder(*locker), SIGSTOP);
    }
    ::Window later = XCreateSimpleWindow(other_, DefaultRootWindow(other_), 0, 0, 10, 10, 0, 0, 0);
    XSync(other_, False);
    {
      ScreenWatch watch(*server_, kWidth, kHeight);
      ASSERT_TRUE(BringPrompt()) << locker->errors();
      EXPECT_TRUE(Says(*locker, misbehaviour.said)) << locker->errors();
      watch.LookAgain();
      EXPECT_EQ(watch.desktopSeen(), 0) << "the desktop showed";
      EXPECT_EQ(watch.keyboardTaken(), 0) << "another client got the keyboard";
    }
    Unlock(*locker);
    XWindowAttributes attributes{};
    EXPECT_TRUE(XGetWindowAttributes(other_, later, &attributes)) << "another program's window was destroyed";
    XDestroyWindow(other_, later);
  }
}

// For kFight, a rival client answers each event it gets with answer, which
// says whether it did something; how often it did.
constexpr auto kFight = std::chrono::seconds(2);
int Fight(Display* rival, const std::function<bool(const XEvent&)>& answer) {
  int answered = 0;
  for (auto end = Clock::now() + kFight; Clock::now() < end;) {
    while (XPending(rival) > 0) {
      XEvent event;
      XNextEvent(rival, &event);
      answered += answer(event);
    }
    XFlush(rival);
    pollfd ready{ConnectionNumber(rival), POLLIN, 0};
    poll(&ready, 1, 10);
  }
  return answered;
}

// A window that raises itself whenever the lock covers it: the lock takes
// the top back, but not in a busy loop with it (twenty times a second at
// most, where the other could make thousands), and keeps it once the other
// gives up.
TEST_F(Locker, AWindowThatKeepsRaisingItselfOverTheLockDrivesNoBusyLoop) {
  auto locker = StartLocked();
  ::Window cover = CoveringWindow();
  Display* rival = server_->Connect();
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.event_mask = VisibilityChangeMask;
  ::Window over = XCreateWindow(rival, DefaultRootWindow(rival), 0, 0, unsigned(kWidth), unsigned(kHeight), 0,
                                CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWEventMask,
                                &attributes);
  XMapRaised(rival, over);
  XFlush(rival);
  int rivalRaises = Fight(rival, [&](const XEvent& event) {
    if (event.type != VisibilityNotify || event.xvisibility.state == VisibilityUnobscured) return false;
    XRaiseWindow(rival, over);
    return true;
  });
  // Each time the lock takes the top back, the other is covered and raises itself.
  EXPECT_GT(rivalRaises, 0) << "the lock never took the top back";
  EXPECT_LE(rivalRaises, 2 * 20 * 2) << "a busy loop with the other window";
  XCloseDisplay(rival);
  EXPECT_TRUE(WaitUntil([&] { return CoveringWindow() == cover && Locked(); })) << locker->errors();
  Unlock(*locker);
}

// A client that undoes the lock each time it is back, unmapping it or
// putting it into a window of its own: while it keeps at it X11 lets it
// keep the screen open (the README says so), but the lock is put back each
// time (how soon: tools/bench_locker_exposure), and once the client stops
// (its window, with the lock inside, gone with it) the screen is locked again.
TEST_F(Locker, AClientThatKeepsUndoingTheLockNeitherEndsNorWearsItOut) {
  struct Undoing {
    const char* what;
    std::function<void(Display* rival, ::Window cover, ::Window hidden)> undo;
    std::function<bool(const XEvent& event, ::Window root)> putBack;  // the lock's answer
  };
  const Undoing undoings[] = {
      {"unmapped", [](Display* d, ::Window cover, ::Window) { XUnmapWindow(d, cover); },
       [](const XEvent& event, ::Window) { return event.type == MapNotify; }},
      {"put into a hidden window",
       [](Display* d, ::Window cover, ::Window hidden) { XReparentWindow(d, cover, hidden, 0, 0); },
       [](const XEvent& event, ::Window root) {
         return event.type == ReparentNotify && event.xreparent.parent == root;
       }},
  };
  auto locker = StartLocked();
  for (const Undoing& undoing : undoings) {
    SCOPED_TRACE(undoing.what);
    ::Window cover = 0;
    ASSERT_TRUE(WaitUntil([&] { return (cover = CoveringWindow()) != 0 && Locked(); })) << locker->errors();
    Display* rival = server_->Connect();
    ::Window root = DefaultRootWindow(rival);
    ::Window hidden = XCreateSimpleWindow(rival, root, 0, 0, 10, 10, 0, 0, 0);
    XSelectInput(rival, cover, StructureNotifyMask);
    undoing.undo(rival, cover, hidden);
    int undone = Fight(rival, [&](const XEvent& event) {
      if (event.xany.window != cover || !undoing.putBack(event, root)) return false;
      undoing.undo(rival, cover, hidden);
      return true;
    });
    XCloseDisplay(rival);
    EXPECT_GT(undone, 0) << "the lock was never put back";
    EXPECT_TRUE(WaitUntil([&] { return CoveringWindow() != 0 && Locked(); })) << locker->errors();
    EXPECT_TRUE(locker->Running());
  }
  Unlock(*locker);
}

// Each wrong password in a row doubles the time the prompt takes nothing.
TEST_F(Locker, TheDelayAfterAWrongPasswordGrowsAndKeysMeanwhileAreNotTaken) {
  auto locker = StartLocked();
  ASSERT_TRUE(BringPrompt());
  for (int wrong = 1; wrong <= 3; ++wrong) {
    SCOPED_TRACE(wrong);
    ASSERT_TRUE(WaitUntil([&] { return PromptTakesKeys(); }));
    Type("wrong");
    Press(XK_Return);
    std::string said = "a wrong password (" + std::to_string(wrong) +
                       " in a row): the prompt takes the next one in " + std::to_string(1 << (wrong - 1)) +
                       " s";
    ASSERT_TRUE(Says(*locker, said)) << locker->errors();
    ASSERT_TRUE(WaitUntil([&] { return !PromptTakesKeys(); })) << "it takes nothing for a while";
  }
  // The four seconds are far longer than the typing of three keys.
  Type("pw");
  Press(XK_Return);
  ASSERT_TRUE(WaitUntil([&] { return PromptTakesKeys(); }));
  EXPECT_TRUE(locker->Running()) << "the right password, typed while it took nothing, unlocked";
  Type("pw");
  Press(XK_Return);
  EXPECT_EQ(locker->WaitForExit(), 0) << locker->errors();
}

TEST_F(Locker, TwoStartsAtOnceLockOnce) {
  LockWith("pw");
  auto first = Start({"/s"});
  auto second = Start({"/s"});
  ASSERT_TRUE(WaitUntil([&] { return !first->Running() || !second->Running(); }));
  SaverProcess& loser = first->Running() ? *second : *first;
  SaverProcess& winner = first->Running() ? *first : *second;
  EXPECT_EQ(loser.WaitForExit(), 0) << loser.errors();
  EXPECT_NE(loser.errors().find("the screen is locked already"), std::string::npos) << loser.errors();
  ASSERT_TRUE(WaitUntil([&] { return Locked() && SaverUnder(winner) > 0; })) << winner.errors();
  Unlock(winner);
}

// The claim on the display is the one file the lock makes: where it cannot be
// made (a full disk, a runtime folder that is gone), the screen locks all the
// same, without it.
TEST_F(Locker, AClaimThatCannotBeMadeStillLocks) {
  LockWith("pw");
  auto locker = Start({"/s"}, uid_t(-1), {"XDG_RUNTIME_DIR=" + (home_.root() / "gone").string()});
  EXPECT_TRUE(Says(*locker, "locking without the claim")) << locker->errors();
  EXPECT_TRUE(WaitUntil([&] { return Locked() && SaverUnder(*locker) > 0; })) << locker->errors();
  Unlock(*locker);
}

// The hash needs 64 MiB; a limit that leaves less (ulimit -v) is named, and
// the right password is not taken for a wrong one.
TEST_F(Locker, MemoryForTheHashThatTheSystemRefusesIsSaid) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "an address-space limit cannot be set under the address sanitizer";
#else
  auto locker = StartLocked();
  std::ifstream status("/proc/" + std::to_string(locker->pid()) + "/status");
  std::string line;
  rlim_t used = 0;
  while (std::getline(status, line))
    if (line.rfind("VmSize:", 0) == 0) used = rlim_t(std::stoull(line.substr(7))) * 1024;
  ASSERT_GT(used, 0u);
  rlimit room{used + (16u << 20), used + (16u << 20)};
  ASSERT_EQ(prlimit(locker->pid(), RLIMIT_AS, &room, nullptr), 0);
  ASSERT_TRUE(BringPrompt());
  Type("pw");
  Press(XK_Return);
  EXPECT_TRUE(Says(*locker, "the password cannot be checked: checking the password needs more memory"))
      << locker->errors();
  EXPECT_EQ(locker->errors().find("a wrong password"), std::string::npos);
  EXPECT_TRUE(locker->Running());
#endif
}

// With the pointer resting in the bottom-right corner the saver refuses its
// window (its own rule), again at every start: the locker gives up on it and
// the screen stays locked, black, with the prompt.
TEST_F(Locker, ASaverThatRefusesItsWindowLeavesTheScreenLockedBlack) {
  LockWith("pw");
  XTestFakeMotionEvent(other_, 0, kWidth - 2, kHeight - 2, CurrentTime);
  XSync(other_, False);
  auto locker = Start({"/s"});
  ASSERT_TRUE(Says(*locker, "it is not started again; the screen stays locked, black")) << locker->errors();
  EXPECT_TRUE(Locked());
  EXPECT_FALSE(PictureShown());
  // With no saver to name a window, one made inside goes at once.
  ::Window stranger = XCreateSimpleWindow(other_, CoveringWindow(), 0, 0, 50, 50, 0, 0, 0);
  XSelectInput(other_, stranger, StructureNotifyMask);
  XSync(other_, False);
  EXPECT_TRUE(WaitForEvent(other_, [&](const XEvent& event) {
    return event.type == DestroyNotify && event.xdestroywindow.window == stranger;
  }));
  Unlock(*locker);
}

// At 8 bits only the installed colormap shows: the saver's window inside the
// cover keeps its colormap installed over a window manager's, as the
// full-screen saver does without the password.
class LockerOnAnIndexedScreen : public Locker {
 protected:
  LockerOnAnIndexedScreen() : Locker(400, 300, 8) {}
};

TEST_F(LockerOnAnIndexedScreen, TheSaverKeepsItsColormapInstalledOverAWindowManagers) {
  ColormapAnsweringManager manager(*server_);
  ASSERT_TRUE(manager.connected());
  auto locker = StartLocked();
  ::Window saver = SaverWindowIn(CoveringWindow());
  XWindowAttributes attributes{};
  ASSERT_TRUE(saver != 0 && XGetWindowAttributes(other_, saver, &attributes)) << locker->errors();

  constexpr int kAnswers = 3;
  int answered = 0;
  EXPECT_TRUE(WaitUntil([&] { return (answered += manager.Answer(kAnswers - answered)) == kAnswers; }))
      << "the saver installed its colormap again " << answered << " times";
  EXPECT_TRUE(WaitUntil([&] {
    if (InstalledColormap(other_) != attributes.colormap) return false;
    ScreenImage shown(other_, saver, kWidth, kHeight, attributes.colormap);
    int drawn = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) {
        gdi::Rgb color = shown.Color(x, y);
        drawn += color.r != 0 || color.g != 0 || color.b != 0;
      }
    return drawn > kWidth * kHeight / 50;
  })) << "the saver's colours show through the installed colormap";
  EXPECT_TRUE(Locked());
}

class LockerOnTwoMonitors : public Locker {
 protected:
  LockerOnTwoMonitors() : Locker(800, 300) {}

  void AddMonitor(const char* name, int x, bool withOutput) {
    XRRMonitorInfo* monitor = XRRAllocateMonitor(other_, withOutput ? 1 : 0);
    monitor->name = XInternAtom(other_, name, False);
    monitor->x = x;
    monitor->width = kWidth / 2;
    monitor->height = kHeight;
    monitor->mwidth = monitor->mheight = 100;
    if (withOutput) {
      XRRScreenResources* resources = XRRGetScreenResources(other_, DefaultRootWindow(other_));
      monitor->outputs[0] = resources->outputs[0];
      XRRFreeScreenResources(resources);
    }
    XRRSetMonitor(other_, DefaultRootWindow(other_), monitor);
    XRRFreeMonitors(monitor);
  }
};

TEST_F(LockerOnTwoMonitors, ThePromptStandsOnTheMonitorWithThePointer) {
  AddMonitor("LEFT", 0, true);
  AddMonitor("RIGHT", kWidth / 2, false);
  XTestFakeMotionEvent(other_, 0, kWidth * 3 / 4, kHeight / 2, CurrentTime);
  XSync(other_, False);
  auto locker = StartLocked();
  Monitor right{kWidth / 2, 0, kWidth / 2, kHeight};
  ASSERT_TRUE(BringPrompt(right)) << locker->errors();  // not across the seam, which it would be centred
  EXPECT_FALSE(PromptShown({0, 0, kWidth / 2, kHeight}));
  Type("pw");
  Press(XK_Return);
  EXPECT_EQ(locker->WaitForExit(), 0) << locker->errors();
}

// A docked laptop, a new monitor: the screen grows under the lock, and the
// lock grows with it, the saver's window too. Xvfb grows only up to the size
// it started with: it starts large and is made small first.
class LockerOnAGrowingScreen : public Locker {
 protected:
  LockerOnAGrowingScreen() : Locker(800, 600) {}

  bool Spans(::Window window, int width, int height) {
    XWindowAttributes attributes{};
    return window != 0 && XGetWindowAttributes(other_, window, &attributes) && attributes.width == width &&
           attributes.height == height;
  }
};

TEST_F(LockerOnAGrowingScreen, TheCoverAndTheSaverFollowTheScreen) {
  ResizeScreen(other_, kWidth / 2, kHeight / 2);
  XTestFakeMotionEvent(other_, 0, kWidth / 8, kHeight / 8, CurrentTime);  // out of the saver's corner
  LockWith("pw");
  ::Window desktop = MapDesktop(other_, kWidth / 2, kHeight / 2);
  auto locker = Start({"/s"});
  ::Window cover = 0;
  ASSERT_TRUE(WaitUntil([&] {
    ::Window top = 0, rootReturn = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    XQueryTree(other_, DefaultRootWindow(other_), &rootReturn, &parent, &children, &count);
    if (count > 0) top = children[count - 1];
    if (children != nullptr) XFree(children);
    cover = top != desktop ? top : 0;
    return cover != 0 && SaverWindowIn(cover) != 0 && GrabsHeldElsewhere();
  })) << locker->errors();
  ResizeScreen(other_, kWidth, kHeight);
  XMoveResizeWindow(other_, desktop, 0, 0, unsigned(kWidth), unsigned(kHeight));  // as a desktop follows
  XSync(other_, False);
  EXPECT_TRUE(WaitUntil([&] {
    return Spans(cover, kWidth, kHeight) && Spans(SaverWindowIn(cover), kWidth, kHeight);
  })) << locker->errors();
  EXPECT_TRUE(WaitUntil([&] { return CoveringWindow() == cover; }));
  ScreenWatch watch(*server_, kWidth, kHeight);
  watch.LookAgain();
  EXPECT_EQ(watch.desktopSeen(), 0) << "the desktop shows beside the lock";
  Unlock(*locker);
}

}  // namespace
}  // namespace x11test
