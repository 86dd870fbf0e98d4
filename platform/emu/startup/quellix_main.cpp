// The Linux start-up of quellix: reads the conventions of X screen-saver hosts
// (-window-id, -root, --help, --version), opens the X display for the modes
// that show a saver window, hands the command-line tail to the system's entry,
// as the platform's start-up does, and makes its result the exit code.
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
#include "platform/emu/x11/host_conventions.h"
#include "platform/emu/x11/x11_display.h"

namespace {

using emu::x11::StartRequest;

// The setup dialog (c, or no mode) shows on the desktop through GTK instead.
bool ShowsASaverWindow(const char* tail) {
  tail += std::strspn(tail, " -/");
  return *tail != '\0' && std::strchr("sSpPlL", *tail) != nullptr;
}

// The X display for the saver's windows, opened on first need; null (and
// said why) when there is none.
emu::x11::X11Display* SaverDisplay(bool verbose) {
  static bool tried = false;
  static emu::x11::X11Display* display = nullptr;
  if (tried) return display;
  tried = true;
  std::string error;
  auto presenter = emu::x11::ParsePresenterRequest(std::getenv("QUELLIX_PRESENTER"), &error);
  if (!presenter) {
    std::fprintf(stderr, "quellix: %s\n", error.c_str());
    return nullptr;
  }
  display = emu::x11::UseX11Display(&error, {*presenter, verbose});
  const char* name = std::getenv("DISPLAY");
  if (display) return display;
  if (name == nullptr || *name == '\0') {
    std::fputs("quellix: no display available\n", stderr);
  } else {
    std::fprintf(stderr, "quellix: no display available: %s\n", error.c_str());
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (std::optional<int> switched = components::HandlePasswordSwitch(argc, argv)) return *switched;
  std::vector<std::string> arguments(argv + 1, argv + argc);
  bool verbose = emu::x11::TakeVerboseOption(arguments);
  auto root = [verbose] { return SaverDisplay(verbose) ? SaverDisplay(verbose)->root() : 0ul; };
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
  if (ShowsASaverWindow(request.tail.c_str()) && !SaverDisplay(verbose)) return -1;
  components::RegisterBuiltinComponents();
  emu::gtk::UseGtkDialogs();
  return HostEntry(emu::ProgramModule(), request.tail.c_str());
}
