// The signals that ask a Linux program to stop (SIGTERM, SIGINT, SIGHUP, and
// whatever else the program names), handled from its first moment:
// - while a message loop has taken them over, the handler only records the
//   signal and wakes the loop, which stops cleanly; the program then ends by
//   the same signal (EndIfTerminated), so that its parent sees what ended it;
// - otherwise the process ends at once by that signal, after removing the
//   temporary files registered here.
// SIGUSR1, where asked for, makes the loop start afresh; it is ignored while
// no loop listens.
#pragma once

#include <initializer_list>
#include <string>

namespace emu {

void HandleTerminationSignals(std::initializer_list<int> more = {});
void HandleRenewalSignal();

// mkstemp on pattern, the new file removed by a terminating signal until
// KeepOnTermination; -1 (errno set) when it cannot be made or no room is left.
int CreateTemporaryFile(std::string& pattern);
void KeepOnTermination(const std::string& path);

// A loop takes the signals over; wakeFd is written to when one arrives.
void DeferTermination(int wakeFd);
void EndDeferral();

int TakeTerminationRequest();  // the signal the loop has not yet acted on, or 0
bool TakeRenewalRequest();

// Ends the process by the signal that asked it to stop, if one did; call it
// when the loop has stopped.
void EndIfTerminated();
[[noreturn]] void EndBySignal(int signal);

}  // namespace emu
