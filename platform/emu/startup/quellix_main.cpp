// The Linux start-up of quellix: takes over the signals that ask it to stop,
// reads the conventions of X screen-saver hosts (-window-id, -root, --help,
// --version), opens the X display for the modes that show a saver window,
// hands the command-line tail to the system's entry, as the platform's
// start-up does, and makes its result the exit code, saying why when the
// entry refused the tail.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "host/entry.h"
#include "platform/components/builtin_components.h"
#include "platform/components/password_switch.h"
#include "platform/emu/gtk/gtk_dialogs.h"
#include "platform/emu/kernel/components.h"
#include "platform/emu/kernel/termination_signals.h"
#include "platform/emu/startup/command_tail.h"
#include "platform/emu/x11/host_conventions.h"
#include "platform/emu/x11/x11_display.h"

namespace {

using emu::x11::StartRequest;

// The X display for the saver's windows, opened on first need; null (and
// said why) when there is none.
emu::x11::X11Display* SaverDisplay() {
  static bool tried = false;
  static emu::x11::X11Display* display = nullptr;
  if (tried) return display;
  tried = true;
  std::string error;
  display = emu::x11::UseX11Display(&error);
  const char* name = std::getenv("DISPLAY");
  if (display) return display;
  if (name == nullptr || *name == '\0') {
    std::fputs("quellix: no display available\n", stderr);
  } else {
    std::fprintf(stderr, "quellix: no display available: %s\n", error.c_str());
  }
  return nullptr;
}

int Refuse(const std::string& problem) {
  std::fprintf(stderr, "quellix: %s; see quellix --help\n", problem.c_str());
  return -1;
}

int RunEntry(const StartRequest& request) {
  const std::string& tail = request.tail;
  if (std::optional<std::string> problem = startup::TailProblem(tail)) return Refuse(*problem);
  bool saverMode = startup::ShowsASaverWindow(tail);
  if (saverMode && !SaverDisplay()) return -1;
  components::RegisterBuiltinComponents();
  emu::gtk::UseGtkDialogs();
  int result = HostEntry(emu::ProgramModule(), tail.c_str());
  if (!saverMode) return result;
  if (std::optional<int> failed = SaverDisplay()->failureExit()) return *failed;
  if (result == -1) {
    std::string why =
        startup::WhyNoSaverWindow(tail, request.origin, DisplayString(SaverDisplay()->xDisplay()));
    std::fprintf(stderr, "quellix: %s\n", why.c_str());
  }
  return result;
}

int Run(int argc, char** argv) {
  if (std::optional<int> switched = components::HandlePasswordSwitch(argc, argv)) return *switched;
  std::vector<std::string> arguments(argv + 1, argv + argc);
  auto root = [] { return SaverDisplay() ? SaverDisplay()->root() : 0ul; };
  StartRequest request = emu::x11::ReadHostConventions(arguments, std::getenv("XSCREENSAVER_WINDOW"), root);
  switch (request.kind) {
    case StartRequest::Kind::kHelp:
      std::fputs(emu::x11::UsageText().c_str(), stdout);
      return 0;
    case StartRequest::Kind::kVersion:
      std::printf("quellix %s\n", QUELLIX_VERSION);
      return 0;
    case StartRequest::Kind::kBadArguments:
      return Refuse(request.error);
    case StartRequest::Kind::kRun:
      break;
  }
  bool fromAHost = !request.origin.empty();
  if (fromAHost && !SaverDisplay()) return -1;
  return RunEntry(request);
}

}  // namespace

int main(int argc, char** argv) {
  // First of all, so that a stop asked for at any moment is a clean one.
  emu::HandleTerminationSignals();
  emu::HandleRenewalSignal();
  int result = Run(argc, argv);
  emu::EndIfTerminated();
  return result;
}
