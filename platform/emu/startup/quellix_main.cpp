// The Linux start-up of quellix: takes over the signals that ask it to stop,
// reads the conventions of X screen-saver hosts (-window-id, -root, --help,
// --version), opens the display (Wayland or X11) for the modes that show a
// saver window, hands the command-line tail to the system's entry, as the
// platform's start-up does, and makes its result the exit code, saying why
// when the entry refused the tail.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "host/entry.h"
#include "platform/components/builtin_components.h"
#include "platform/components/locker_verifier.h"
#include "platform/components/password_switch.h"
#include "platform/emu/kernel/components.h"
#include "platform/emu/kernel/private_memory.h"
#include "platform/emu/kernel/termination_signals.h"
#include "platform/emu/startup/back_ends.h"
#include "platform/emu/startup/command_tail.h"
#include "platform/emu/startup/host_conventions.h"
#include "platform/emu/startup/locker_handover.h"
#include "platform/emu/startup/saver_display.h"
#include "platform/emu/startup/saver_keeper.h"
#include "platform/locker/link/saver_link.h"

namespace {

using startup::StartRequest;

int Refuse(const std::string& problem) {
  std::fprintf(stderr, "quellix: %s; see quellix --help\n", problem.c_str());
  return -1;
}

int RunEntry(const StartRequest& request, const startup::DisplayOptions& options, char** argv) {
  const std::string& tail = request.tail;
  if (std::optional<std::string> problem = startup::TailProblem(tail)) return Refuse(*problem);
  if (startup::KeepsTheSaver(tail, options)) return startup::KeepSaverRunning(argv);
  bool saverMode = startup::ShowsASaverWindow(tail);
  const std::string* display = saverMode ? startup::OpenSaverDisplay(options) : nullptr;
  if (saverMode && !display) return -1;
  bool underLocker = options.open.lockerCover != 0;
  if (underLocker && !startup::OnX11()) return Refuse("--under-locker runs the saver on X11 only");
  // On X11 with the password on, the lock is the locker's.
  if (!underLocker && startup::OnX11() && startup::ShowsTheFullScreenSaver(tail))
    if (std::optional<int> locked = startup::HandOverToLocker(options.open.verbose)) return *locked;
  // The change-password mode answers 0 whatever its dialog did: without a
  // display the start-up refuses it, as it does the dialogs of the others.
  if (!saverMode && !startup::StartDialogs(startup::AskedBackEnd(options))) return -1;
  components::RegisterBuiltinComponents();
  // Under the locker, its prompt answers the saver's verifier.
  if (underLocker) components::UseLockerVerifier(locker::kSaverVerifyFd);
  startup::UseDialogView();
  int result = HostEntry(emu::ProgramModule(), tail.c_str());
  if (const emu::DisplayFailure* failed = emu::ReportedDisplayFailure()) {
    std::fprintf(stderr, "quellix: %s\n", failed->reason.c_str());
    return failed->exitCode;
  }
  if (saverMode && result == -1) {
    std::string why = startup::WhyNoSaverWindow(tail, request.origin, *display);
    std::fprintf(stderr, "quellix: %s\n", why.c_str());
  }
  return result;
}

int Run(int argc, char** argv) {
  if (std::optional<int> switched = components::HandlePasswordSwitch(argc, argv)) return *switched;
  std::vector<std::string> arguments(argv + 1, argv + argc);
  startup::DisplayOptions options = startup::TakeDisplayOptions(arguments);
  std::string problem;
  if (std::optional<unsigned long> cover = startup::TakeLockerCover(arguments, &problem)) {
    options.open.lockerCover = *cover;
    options.open.lockerInput = locker::kSaverInputFd;
  }
  if (!problem.empty()) return Refuse(problem);
  auto root = [options]() -> std::optional<unsigned long> {
    if (!startup::OpenSaverDisplay(options)) return std::nullopt;
    return emu::CurrentDisplay().RootWindowId();
  };
  StartRequest request = startup::ReadHostConventions(arguments, std::getenv("XSCREENSAVER_WINDOW"), root);
  switch (request.kind) {
    case StartRequest::Kind::kHelp:
      std::fputs(startup::UsageText().c_str(), stdout);
      return 0;
    case StartRequest::Kind::kVersion:
      std::printf("quellix %s\n", QUELLIX_VERSION);
      return 0;
    case StartRequest::Kind::kBadArguments:
      return Refuse(request.error);
    case StartRequest::Kind::kNoDisplay:
      return -1;
    case StartRequest::Kind::kRun:
      break;
  }
  bool fromAHost = !request.origin.empty();
  if (fromAHost && !startup::OpenSaverDisplay(options)) return -1;
  return RunEntry(request, options, argv);
}

}  // namespace

int main(int argc, char** argv) {
  // First of all, so that a stop asked for at any moment is a clean one.
  emu::HandleTerminationSignals();
  emu::HandleRenewalSignal();
  emu::KeepMemoryPrivate();
  int result = Run(argc, argv);
  emu::EndIfTerminated();
  return result;
}
