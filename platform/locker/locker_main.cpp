// quellix-locker: what `quellix /s` becomes on X11 while the password is on.
// It claims the display (one locker a display), keeps its memory to itself,
// and locks until the password is accepted (locker.h).
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/emu/kernel/private_memory.h"
#include "platform/emu/kernel/termination_signals.h"
#include "platform/locker/link/display_claim.h"
#include "platform/locker/locker.h"

namespace {

constexpr const char* kUsage =
    "usage: quellix-locker --saver PROGRAM [--verbose]\n"
    "  Locks the X display $DISPLAY until the screen-saver password is typed: a black\n"
    "  window over every monitor with the keyboard and the pointer grabbed, the saver\n"
    "  PROGRAM (quellix) drawing inside it, and a prompt that checks the password.\n"
    "  quellix /s runs it when the password is on; nobody else needs to. --verbose\n"
    "  is handed to the saver. Exit code 0 once the password was accepted, or when\n"
    "  another locker holds the display already; 255 without a display.\n";

int Refuse(const std::string& problem) {
  std::fprintf(stderr, "quellix-locker: %s; see quellix-locker --help\n", problem.c_str());
  return 255;
}

// A claim that cannot be made does not keep the screen from locking.
bool ClaimDisplay(locker::DisplayClaim& claim) {
  std::string why;
  if (claim.Take(&why)) return true;
  if (why.empty()) {
    std::fprintf(stderr, "quellix: %s\n", locker::kClaimedAlready);
    return false;
  }
  std::fprintf(stderr, "quellix: cannot claim the display with %s (%s): locking without the claim\n",
               claim.path().c_str(), why.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  emu::HandleTerminationSignals();
  emu::KeepMemoryPrivate();
  signal(SIGPIPE, SIG_IGN);  // a connection that another client killed must not end the lock
  locker::LockerOptions options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--saver") == 0 && i + 1 < argc) {
      options.saver = argv[++i];
    } else if (std::strcmp(argv[i], "--verbose") == 0) {
      options.saverOptions.push_back(argv[i]);
    } else {
      return Refuse(std::string("unexpected argument '") + argv[i] + "'");
    }
  }
  if (options.saver.empty()) return Refuse("--saver PROGRAM is missing");
  const char* display = std::getenv("DISPLAY");
  locker::DisplayClaim claim(display ? display : "");
  if (!ClaimDisplay(claim)) return 0;
  int result = locker::Locker(options).Run();
  emu::EndIfTerminated();
  return result;
}
