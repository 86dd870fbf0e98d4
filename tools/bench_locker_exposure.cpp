// How long the screen stays open when another client kills the locker's X
// connection (XKillClient, as xkill does): the time from the kill to the last
// look at which any of the desktop showed, watched as the tests watch it
// (tests/support/screen_watch.h), on an Xvfb of its own. Each iteration kills
// it once and waits for the lock to be back; its time is that exposure.
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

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

void LockerKilled(benchmark::State& state) {
  TempHome home;
  password::SecretText typed;
  typed.Assign("pw");
  x11test::Xvfb server(kWidth, kHeight, 24);
  ::Display* display = server.Connect();
  if (!password::StorePassword(typed) || display == nullptr) {
    state.SkipWithError("no password or no X server");
    return;
  }
  std::vector<std::string> environment{"QUELLIX_HOME=" + home.home().string()};
  x11test::SaverProcess(server.name(), {"--use-password", "on"}, environment).WaitForExit();
  ::Window desktop = x11test::MapDesktop(display, kWidth, kHeight);
  x11test::SaverProcess locker(server.name(), {"/s"}, environment);
  double worst = 0, watched = 0;
  int looks = 0;
  for (auto _ : state) {
    ::Window cover = 0;
    if (!WaitUntil([&] { return (cover = Cover(display, desktop)) != 0; })) {
      state.SkipWithError("the screen is not locked");
      return;
    }
    x11test::ScreenWatch watch(server, kWidth, kHeight);
    auto killed = std::chrono::steady_clock::now();
    XKillClient(display, cover);
    XSync(display, False);
    WaitUntil([&] { return Cover(display, desktop) != 0; });  // the kill is done: the old one is gone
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

}  // namespace

BENCHMARK_MAIN();
