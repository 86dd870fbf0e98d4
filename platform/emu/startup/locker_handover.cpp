/*
 * Covers both directions between saver and locker: TakeLockerCover strips the window that a locker
 * gave from the command line, and HandOverToLocker replaces this process with the locker. OnX11
 * can say yes only once a display is open, so RunEntry opens the display before asking. RunEntry
 * does not hand over a run that already has a cover, or the two programs would keep starting each
 * other.
 */
#include "platform/emu/startup/locker_handover.h"

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/components/password_switch.h"
#include "platform/emu/startup/host_conventions.h"
#include "platform/emu/startup/this_program.h"
#include "platform/locker/link/display_claim.h"

namespace startup {
namespace {

constexpr const char* kUnderLocker = "--under-locker";

}  // namespace

std::optional<unsigned long> TakeLockerCover(std::vector<std::string>& arguments, std::string* problem) {
  auto option = std::find(arguments.begin(), arguments.end(), kUnderLocker);
  if (option == arguments.end()) return std::nullopt;
  if (option + 1 == arguments.end()) {
    *problem = std::string(kUnderLocker) + " needs a window id";
    return std::nullopt;
  }
  std::optional<unsigned long> cover = ParseWindowId(option[1]);
  if (!cover) *problem = "not a window id: '" + option[1] + "' (decimal, or hex with 0x)";
  // The option and its id go together, and only after option[1] has been read, since erasing
  // invalidates the iterator.
  arguments.erase(option, option + 2);
  return cover;
}

// The build tree's program uses the build tree's locker; an installed one the
// locker installed beside it, in libexec.
std::string LockerPath() {
  std::string self = ThisProgram();
  char built[PATH_MAX];  // the kernel names the program by its real path
  if (realpath(QUELLIX_BUILD_PROGRAM, built) != nullptr && self == built) return QUELLIX_BUILD_LOCKER;
  return self.substr(0, self.rfind('/') + 1) + QUELLIX_INSTALLED_LOCKER;
}

bool OnX11() {
  const emu::DisplayBackEnd* backEnd = OpenedBackEnd();
  return backEnd != nullptr && std::strcmp(backEnd->kind, "x11") == 0;
}

std::optional<int> HandOverToLocker(bool verbose) {
  const char* display = std::getenv("DISPLAY");
  // Tested before the password switch, so a second saver ends with 0 even when the password is
  // off.
  if (locker::DisplayClaimed(display ? display : "")) {
    std::fprintf(stderr, "quellix: %s\n", locker::kClaimedAlready);
    return 0;
  }
  if (!components::PasswordSwitchedOn()) return std::nullopt;
  std::string locker = LockerPath(), self = ThisProgram();
  std::vector<const char*> argv{locker.c_str(), "--saver", self.c_str()};
  if (verbose) argv.push_back("--verbose");
  argv.push_back(nullptr);
  // On success execv does not return, so the lines below run only on failure. The argv entries
  // point into locker and self, which must stay alive and unchanged until here.
  execv(locker.c_str(), const_cast<char* const*>(argv.data()));
  std::fprintf(stderr, "quellix: cannot start the locker %s (%s): the screen is not locked\n", locker.c_str(),
               std::strerror(errno));
  return -1;
}

}  // namespace startup
