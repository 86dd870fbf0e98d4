// With the password on, `quellix /s` (the locker) fails closed against other
// X clients: a grab that another client holds at the start is taken once it
// is given up (no hotkey of another client gets through), whatever is done to
// its window is undone, a look-alike of a running saver never keeps it from
// locking. Its memory is its own: no core file, no other process of the user
// inside. Without the password the saver alone runs, and a fault ends it.
// GoogleTest comes before Xlib, whose macros (None, Bool) clash with its names.
// clang-format off
#include "tests/x11/password_session.h"
#include "tests/x11/screen_size.h"
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
// clang-format on

namespace x11test {
namespace {

using ScreenLock = PasswordSession;

bool Says(SaverProcess& saver, const std::string& text) {
  return WaitUntil([&] { return saver.errors().find(text) != std::string::npos; });
}

TEST_F(ScreenLock, AGrabHeldAtTheStartIsTakenOnceGivenUpAndNoHotkeyGetsThrough) {
  LockWith("pw");
  Display* menu = server_->Connect();  // an open menu holds both grabs
  ::Window root = DefaultRootWindow(menu);
  ASSERT_EQ(XGrabKeyboard(menu, root, True, GrabModeAsync, GrabModeAsync, CurrentTime), GrabSuccess);
  ASSERT_EQ(XGrabPointer(menu, root, True, 0, GrabModeAsync, GrabModeAsync, None, None, CurrentTime),
            GrabSuccess);
  Display* hotkeys = server_->Connect();  // a window manager's hotkey, a passive grab
  KeyCode hotkey = XKeysymToKeycode(hotkeys, XK_h);
  XGrabKey(hotkeys, hotkey, AnyModifier, DefaultRootWindow(hotkeys), True, GrabModeAsync, GrabModeAsync);
  XSync(menu, False);
  XSync(hotkeys, False);

  auto saver = Start({"/s"});
  ASSERT_TRUE(Says(*saver, "another client holds the keyboard or the pointer")) << saver->errors();
  EXPECT_NE(CoveringWindow(), 0u) << "the screen stays covered meanwhile";
  XUngrabKeyboard(menu, CurrentTime);
  XUngrabPointer(menu, CurrentTime);
  XSync(menu, False);
  ASSERT_TRUE(WaitUntil([&] { return Locked(); }));
  EXPECT_TRUE(Says(*saver, "the screen is locked"));

  Press(XK_h);
  ASSERT_TRUE(WaitUntil([&] { return PromptShown(); })) << "the key reached the saver";
  XSync(hotkeys, False);
  XEvent event;
  EXPECT_FALSE(XCheckTypedEvent(hotkeys, KeyPress, &event)) << "the hotkey's client got the key";
  EXPECT_TRUE(saver->Running());
  XCloseDisplay(hotkeys);
  XCloseDisplay(menu);
}

struct Interference {
  const char* what;
  int seen;  // the event that shows it was done
  std::function<void(Display* display, ::Window saver)> act;
};

TEST_F(ScreenLock, WhatAnotherClientDoesToItsWindowIsUndone) {
  const Interference interferences[] = {
      {"unmapped", UnmapNotify, [](Display* d, ::Window w) { XUnmapWindow(d, w); }},
      {"moved and shrunk", ConfigureNotify,
       [](Display* d, ::Window w) { XMoveResizeWindow(d, w, 50, 40, 100, 80); }},
      {"lowered under another window", ConfigureNotify,
       [](Display* d, ::Window w) {
         XSetWindowAttributes attributes{};
         attributes.override_redirect = True;
         ::Window cover = XCreateWindow(d, DefaultRootWindow(d), 0, 0, 400, 300, 0, CopyFromParent,
                                        InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
         XMapRaised(d, cover);
         XLowerWindow(d, w);
         XSetInputFocus(d, cover, RevertToPointerRoot, CurrentTime);
       }},
      {"put into a hidden window", ReparentNotify,
       [](Display* d, ::Window w) {
         ::Window hidden = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
         XReparentWindow(d, w, hidden, 0, 0);
       }},
      {"destroyed", DestroyNotify, [](Display* d, ::Window w) { XDestroyWindow(d, w); }},
  };
  LockWith("pw");
  auto saver = Start({"/s"});
  for (const Interference& interference : interferences) {
    SCOPED_TRACE(interference.what);
    ::Window window = 0;
    ASSERT_TRUE(WaitUntil([&] { return (window = CoveringWindow()) != 0 && GrabsHeldElsewhere(); }))
        << saver->errors();
    XSelectInput(other_, window, StructureNotifyMask);
    interference.act(other_, window);
    XSync(other_, False);
    EXPECT_TRUE(WaitForEvent(other_, [&](const XEvent& event) {
      return event.type == interference.seen && event.xany.window == window;
    })) << "it was not done";
    EXPECT_TRUE(WaitUntil([&] { return Locked(); })) << saver->errors();
    EXPECT_TRUE(saver->Running());
  }
  ASSERT_TRUE(BringPrompt());
  Type("pw");
  Press(XK_Return);
  EXPECT_EQ(saver->WaitForExit(), 0) << saver->errors();
}

// A screen that grows while locked (a monitor plugged in) is covered whole,
// the grabs kept.
TEST_F(ScreenLock, AScreenThatGrowsIsCoveredWholeAndStaysLocked) {
  LockWith("pw");
  ResizeScreen(other_, kWidth / 2, kHeight / 2);
  XWarpPointer(other_, None, DefaultRootWindow(other_), 0, 0, 0, 0, 20,
               20);  // out of the small screen's corner
  XSync(other_, False);
  auto saver = Start({"/s"});
  ASSERT_TRUE(WaitUntil([&] { return GrabsHeldElsewhere(); })) << saver->errors();
  ResizeScreen(other_, kWidth, kHeight);
  EXPECT_TRUE(WaitUntil([&] { return Locked(); })) << saver->errors();
  EXPECT_TRUE(saver->Running());
}

// Any client may copy a saver's class and title, and take the selection that
// a running saver owns: neither makes `/s` exit as if a saver already ran.
// A second start while the locker runs ends at once, leaving it locked.
TEST_F(ScreenLock, ALookAlikeOfARunningSaverNeverKeepsItFromLocking) {
  ::Window decoy = XCreateSimpleWindow(other_, DefaultRootWindow(other_), 0, 0, 10, 10, 0, 0, 0);
  XStoreName(other_, decoy, "Screen Saver");
  XClassHint hint{const_cast<char*>("quellix"), const_cast<char*>("WindowsScreenSaverClass")};
  XSetClassHint(other_, decoy, &hint);
  XSetSelectionOwner(other_, XInternAtom(other_, "QUELLIX_SAVER_S0", False), decoy, CurrentTime);
  XSync(other_, False);
  LockWith("pw");
  auto saver = Start({"/s"});
  EXPECT_TRUE(WaitUntil([&] { return !saver->Running() || Locked(); }));
  EXPECT_TRUE(saver->Running()) << saver->errors();

  auto second = Start({"/s"});
  EXPECT_EQ(second->WaitForExit(), 0) << second->errors();
  EXPECT_TRUE(saver->Running());
  EXPECT_TRUE(Locked());
}

std::string ProcessFile(pid_t pid, const char* name) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/" + name);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// As root the saver runs as nobody: /proc shows the files of a process that
// keeps its memory private as root's own, whoever runs it.
TEST_F(ScreenLock, NoCoreFileIsWrittenAndNoOtherProcessSeesItsMemory) {
  uid_t user = geteuid() == 0 ? 65534 : uid_t(-1);
  auto saver = Start({"/s"}, user);
  ASSERT_TRUE(WaitUntil([&] { return CoveringWindow() != 0; })) << saver->errors();
  std::string limits = ProcessFile(saver->pid(), "limits");
  std::size_t core = limits.find("Max core file size");
  ASSERT_NE(core, std::string::npos) << limits;
  std::istringstream line(limits.substr(core + 18));
  std::string soft, hard;
  line >> soft >> hard;
  EXPECT_EQ(soft, "0");
  EXPECT_EQ(hard, "0") << "the process could raise its own limit again";
  std::string process = "/proc/" + std::to_string(saver->pid());
  struct stat info {};
  ASSERT_EQ(stat((process + "/status").c_str(), &info), 0);
  EXPECT_NE(ProcessFile(saver->pid(), "status")
                .find("\nUid:\t" + std::to_string(user == uid_t(-1) ? geteuid() : user)),
            std::string::npos);
  EXPECT_EQ(info.st_uid, 0u) << "dumpable: other processes of the user may trace it and read its memory";
}

// Without the password the saver runs alone: the faults' signals and those
// that would write a core file end it with exit code 3, and the X server
// gives the screen back.
TEST_F(ScreenLock, AFaultSignalEndsTheSaverWithThreeAndTheScreenIsGivenBack) {
  for (int signal : {SIGSEGV, SIGQUIT, SIGTRAP, SIGSYS, SIGXCPU}) {
    SCOPED_TRACE(signal);
    auto saver = Start({"/s"});
    ASSERT_TRUE(WaitUntil([&] { return CoveringSaverWindow() != 0 && GrabsHeldElsewhere(); }))
        << saver->errors();
    ASSERT_EQ(kill(saver->pid(), signal), 0);
    EXPECT_EQ(saver->WaitForExit(), 3);
    EXPECT_TRUE(WaitUntil([&] { return CoveringWindow() == 0 && !GrabsHeldElsewhere(); }));
  }
}

}  // namespace
}  // namespace x11test
