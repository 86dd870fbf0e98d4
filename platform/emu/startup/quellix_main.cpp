// The Linux start-up of quellix: reads the conventions of X screen-saver hosts
// (-window-id, -root, --help, --version), opens the display (Wayland or X11)
// for the modes that show a saver window, hands the command-line tail to the system's entry,
// as the platform's start-up does, and makes its result the exit code.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "host/entry.h"
#include "platform/components/builtin_components.h"
#include "platform/components/password_switch.h"
#include "platform/emu/gtk/gtk_dialogs.h"
#include "platform/emu/kernel/components.h"
#include "platform/emu/kernel/private_memory.h"
#include "platform/emu/wayland/wayland_display.h"
#include "platform/emu/x11/host_conventions.h"
#include "platform/emu/x11/x11_display.h"

namespace {

using emu::x11::StartRequest;

// The setup dialog (c, or no mode) shows on the desktop through GTK instead.
bool ShowsASaverWindow(const char* tail) {
  tail += std::strspn(tail, " -/");
  return *tail != '\0' && std::strchr("sSpPlL", *tail) != nullptr;
}

// Wayland when $WAYLAND_DISPLAY is set and X11 is not asked for (--x11 or
// QUELLIX_DISPLAY=x11; QUELLIX_DISPLAY=wayland asks for Wayland), else X11.
bool UsesWayland(bool x11Asked) {
  const char* asked = std::getenv("QUELLIX_DISPLAY");
  std::string kind = asked ? asked : "";
  if (x11Asked || kind == "x11") return false;
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return kind == "wayland" || (wayland != nullptr && *wayland != '\0');
}

// The X display, showing the saver through the presenter QUELLIX_PRESENTER asks for.
emu::x11::X11Display* OpenX11Display(bool verbose, std::string* error) {
  auto presenter = emu::x11::ParsePresenterRequest(std::getenv("QUELLIX_PRESENTER"), error);
  return presenter ? emu::x11::UseX11Display(error, {*presenter, verbose}) : nullptr;
}

// The display for the saver's windows, opened on first need; false (and said
// why) when there is none. x11: the X display when that is the one.
bool OpenSaverDisplay(bool x11Asked, bool verbose, emu::x11::X11Display** x11) {
  static bool tried = false, opened = false;
  static emu::x11::X11Display* display = nullptr;
  *x11 = display;
  if (tried) return opened;
  tried = true;
  std::string error;
  bool wayland = UsesWayland(x11Asked);
  if (wayland) {
    opened = emu::wayland::UseWaylandDisplay(&error) != nullptr;
  } else {
    opened = (display = OpenX11Display(verbose, &error)) != nullptr;
  }
  *x11 = display;
  const char* name = std::getenv(wayland ? "WAYLAND_DISPLAY" : "DISPLAY");
  if (opened) return true;
  if (name == nullptr || *name == '\0') {
    std::fputs("quellix: no display available\n", stderr);
  } else {
    std::fprintf(stderr, "quellix: no display available: %s\n", error.c_str());
  }
  return false;
}

// An option that may stand anywhere on the command line, taken out of it:
// --x11 chooses the X display, --verbose says how the saver is shown.
bool TakeOption(std::vector<std::string>& arguments, const char* name) {
  auto option = std::find(arguments.begin(), arguments.end(), name);
  if (option == arguments.end()) return false;
  arguments.erase(option);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  emu::KeepMemoryPrivate();
  if (std::optional<int> switched = components::HandlePasswordSwitch(argc, argv)) return *switched;
  std::vector<std::string> arguments(argv + 1, argv + argc);
  bool x11Asked = TakeOption(arguments, "--x11");
  bool verbose = TakeOption(arguments, "--verbose");
  emu::x11::X11Display* x11 = nullptr;
  auto root = [&] { return OpenSaverDisplay(x11Asked, verbose, &x11) && x11 ? x11->root() : 0ul; };
  StartRequest request = emu::x11::ReadHostConventions(arguments, std::getenv("XSCREENSAVER_WINDOW"), root);
  switch (request.kind) {
    case StartRequest::Kind::kHelp:
      std::fputs(emu::x11::UsageText().c_str(), stdout);
      return 0;
    case StartRequest::Kind::kVersion:
      std::printf("quellix %s\n", QUELLIX_VERSION);
      return 0;
    case StartRequest::Kind::kBadArguments:
      std::fprintf(stderr, "quellix: %s; see quellix --help\n", request.error.c_str());
      return -1;
    case StartRequest::Kind::kRun:
      break;
  }
  if (ShowsASaverWindow(request.tail.c_str()) && !OpenSaverDisplay(x11Asked, verbose, &x11)) return -1;
  components::RegisterBuiltinComponents();
  emu::gtk::UseGtkDialogs();
  return HostEntry(emu::ProgramModule(), request.tail.c_str());
}
