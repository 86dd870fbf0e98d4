// How a display back end says that it can no longer show the saver: the X
// server or the Wayland compositor went away or refused what nothing expected
// it to refuse, a window the saver was given cannot be used, or another
// client destroyed the saver's. The run then ends at the loop's next turn as
// it ends for a terminating signal (run_end.h), and the start-up says why and
// exits with the code. The first failure counts.
#pragma once

#include <string>

namespace emu {

constexpr int kDisplayFailureExit = 2;
// A window the saver cannot use is refused as a command line is (shown as 255).
constexpr int kUnusableWindowExit = -1;

struct DisplayFailure {
  std::string reason;  // one line, without "quellix: "
  int exitCode = kDisplayFailureExit;
};

void ReportDisplayFailure(DisplayFailure failure);
// Null while none was reported.
const DisplayFailure* ReportedDisplayFailure();

}  // namespace emu
