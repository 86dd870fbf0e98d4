// How long the screen stays open when another client kills the locker's X
// connection (XKillClient, as xkill does): the time from the kill to the last
// look at which any of the desktop showed, watched as the tests watch it
// (tests/support/screen_watch.h), on an Xvfb of its own. Each iteration kills
// it once and waits for the lock to be back; its time is that exposure.
// And how long another client's unmapping or reparenting of the lock's window
// stands when it comes right after the locker put the window back: the time
// from the request to the window back under the root; and how much of the
// time a client that does it again and again keeps the screen open.
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/password/password_store.h"
#include "tests/support/saver_process.h"
#include "tests/support/screen_watch.h"
#include "tests/support/temp_home.h"
#include "tests/support/xvfb.h"

namespace {

using x11test::WaitUntil;

constexpr int kWidth = 640, kHeight = 480;

// The window above every other, when it covers the screen and is not the desktop.
::Window Cover(::Display* display, ::Window desktop) {
  ::Window rootReturn = 0, parent = 0, *children = nullptr, top = 0;
  unsigned int count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &rootReturn, &parent, &children, &count)) return 0;
  if (count > 0) top = children[count - 1];
  if (children != nullptr) XFree(children);
  XWindowAttributes attributes{};
  if (top == desktop || !XGetWindowAttributes(display, top, &attributes)) return 0;
  return attributes.map_state == IsViewable && attributes.width == kWidth ? top : 0;
}

// The locker on an Xvfb of its own, over a desktop of the test's own.
struct LockedScreen {
  TempHome home;
  x11test::Xvfb server{kWidth, kHeight, 24};
  ::Display* display = server.Connect();
  ::Window desktop = 0;
  std::unique_ptr<x11test::SaverProcess> locker;

  // False, with the state told why, when it cannot be made.
  bool Lock(benchmark::State& state) {
    password::SecretText typed;
    typed.Assign("pw");
    if (!password::StorePassword(typed) || display == nullptr) {
      state.SkipWithError("no password or no X server");
      return false;
    }
    std::vector<std::string> environment{"QUELLIX_HOME=" + home.home().string()};
    x11test::SaverProcess(server.name(), {"--use-password", "on"}, environment).WaitForExit();
    desktop = x11test::MapDesktop(display, kWidth, kHeight);
    locker =
        std::make_unique<x11test::SaverProcess>(server.name(), std::vector<std::string>{"/s"}, environment);
    return true;
  }
  // The lock's window, once it covers the screen; 0 after kPatience.
  ::Window AwaitCover(benchmark::State& state) {
    ::Window cover = 0;
    if (!WaitUntil([&] { return (cover = Cover(display, desktop)) != 0; })) state.SkipWithError("not locked");
    return cover;
  }
};

void LockerKilled(benchmark::State& state) {
  LockedScreen screen;
  if (!screen.Lock(state)) return;
  double worst = 0, watched = 0;
  int looks = 0;
  for (auto _ : state) {
    ::Window cover = screen.AwaitCover(state);
    if (cover == 0) return;
    x11test::ScreenWatch watch(screen.server, kWidth, kHeight);
    auto killed = std::chrono::steady_clock::now();
    XKillClient(screen.display, cover);
    XSync(screen.display, False);
    WaitUntil(
        [&] { return Cover(screen.display, screen.desktop) != 0; });  // the kill is done: the old one is gone
    watch.LookAgain();
    looks += watch.looks();
    watched += std::chrono::duration<double>(std::chrono::steady_clock::now() - killed).count();
    std::chrono::duration<double> open{0};
    if (watch.desktopSeen() > 0) open = watch.lastDesktop() - killed;
    worst = std::max(worst, open.count());
    state.SetIterationTime(open.count());
  }
  state.counters["worst_ms"] = worst * 1000;
  state.counters["looks_per_s"] = watched > 0 ? looks / watched : 0;  // how finely the screen was watched
}
BENCHMARK(LockerKilled)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

// As WaitUntil, but asking without a pause, so that the time is the server's.
bool Spin(const std::function<bool()>& condition) {
  auto deadline = std::chrono::steady_clock::now() + x11test::kPatience;
  while (!condition())
    if (std::chrono::steady_clock::now() > deadline) return false;
  return true;
}

::Window ParentOf(::Display* display, ::Window window) {
  ::Window rootReturn = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  XQueryTree(display, window, &rootReturn, &parent, &children, &count);
  if (children != nullptr) XFree(children);
  return parent;
}

// Each iteration unmaps the lock's window, waits for it to be back, and at
// once puts it into a hidden window of its own: the time until it is under
// the root again. A locker that answers a second change soon after the
// first only later leaves the screen open that long each time.
void UndoneRightAfterARepair(benchmark::State& state) {
  LockedScreen screen;
  if (!screen.Lock(state)) return;
  ::Display* display = screen.display;
  ::Window root = DefaultRootWindow(display);
  double worst = 0;
  for (auto _ : state) {
    ::Window cover = screen.AwaitCover(state);
    if (cover == 0) return;
    ::Window hidden = XCreateSimpleWindow(display, root, 0, 0, 10, 10, 0, 0, 0);
    XUnmapWindow(display, cover);
    XSync(display, False);
    if (!WaitUntil([&] { return Cover(display, screen.desktop) == cover; }))
      return state.SkipWithError("not back");
    auto undone = std::chrono::steady_clock::now();
    XReparentWindow(display, cover, hidden, 0, 0);
    XSync(display, False);
    Spin([&] { return ParentOf(display, cover) == root; });
    std::chrono::duration<double> open = std::chrono::steady_clock::now() - undone;
    worst = std::max(worst, open.count());
    state.SetIterationTime(open.count());
    XDestroyWindow(display, hidden);
  }
  state.counters["worst_ms"] = worst * 1000;
}
BENCHMARK(UndoneRightAfterARepair)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

// Another client undoes the lock each time it is back, for two seconds,
// unmapping it (0) or putting it into a hidden window of its own (1): the
// share of the looks at which the desktop showed, and the keyboard was free.
// X11 lets such a client keep the screen open while it keeps at it.
void UndoneEachTimeItIsBack(benchmark::State& state) {
  LockedScreen screen;
  if (!screen.Lock(state)) return;
  const bool reparents = state.range(0) == 1;
  int looks = 0, desktop = 0, keyboardFree = 0;
  for (auto _ : state) {
    ::Window cover = screen.AwaitCover(state);
    if (cover == 0) return;
    ::Display* rival = screen.server.Connect();
    ::Window root = DefaultRootWindow(rival);
    ::Window hidden = XCreateSimpleWindow(rival, root, 0, 0, 10, 10, 0, 0, 0);
    XSelectInput(rival, cover, StructureNotifyMask);
    auto undo = [&] { reparents ? XReparentWindow(rival, cover, hidden, 0, 0) : XUnmapWindow(rival, cover); };
    auto back = [&](const XEvent& event) {
      if (event.xany.window != cover) return false;
      return reparents ? event.type == ReparentNotify && event.xreparent.parent == root
                       : event.type == MapNotify;
    };
    x11test::ScreenWatch watch(screen.server, kWidth, kHeight);
    undo();
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
         std::chrono::steady_clock::now() < end;) {
      while (XPending(rival) > 0) {
        XEvent event;
        XNextEvent(rival, &event);
        if (back(event)) undo();
      }
      XFlush(rival);
      pollfd ready{ConnectionNumber(rival), POLLIN, 0};
      poll(&ready, 1, 10);
    }
    XCloseDisplay(rival);  // the hidden window goes, and the lock with it if it is inside
    watch.LookAgain();
    looks += watch.looks();
    desktop += watch.desktopSeen();
    keyboardFree += watch.keyboardTaken();
  }
  state.counters["desktop_pct"] = looks > 0 ? 100.0 * desktop / looks : 0;
  state.counters["keyboard_free_pct"] = looks > 0 ? 100.0 * keyboardFree / looks : 0;
}
BENCHMARK(UndoneEachTimeItIsBack)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
