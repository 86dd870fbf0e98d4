/*
 * Ends the run by destroying the native windows, on a termination request or after a display
 * failure, and reports the shown ones as exposed on a renewal request. ReportDisplayFailure only
 * stores the failure; ActOnDisplayFailure acts on it later, once until ResetDisplayFailure.
 */
#include "platform/emu/user/run_end.h"

#include <optional>
#include <vector>

#include "platform/emu/kernel/termination_signals.h"
#include "platform/emu/user/display_failure.h"
#include "platform/emu/user/input.h"
#include "platform/emu/user/window_table.h"

namespace emu {
namespace {

std::optional<DisplayFailure> failure;
bool failureActedOn = false;

// A copy of the ids, because DestroyWindow removes records and would upset a loop running over
// AllWindows itself.
std::vector<std::uint32_t> NativeWindowIds() {
  std::vector<std::uint32_t> ids;
  for (const auto& [id, window] : AllWindows()) {
    if (window->hasNativeWindow) ids.push_back(id);
  }
  return ids;
}

void EndRun() {
  std::vector<std::uint32_t> ids = NativeWindowIds();
  if (ids.empty()) win::PostQuitMessage(0);
  for (std::uint32_t id : ids) win::DestroyWindow(ToHandle(id));
}

}  // namespace

void ReportDisplayFailure(DisplayFailure reported) {
  // The first failure stays until the reset; later ones are dropped.
  if (!failure) failure = std::move(reported);
}

const DisplayFailure* ReportedDisplayFailure() { return failure ? &*failure : nullptr; }

void ResetDisplayFailure() {
  failure.reset();
  failureActedOn = false;
}

void ActOnSignals() {
  if (TakeTerminationRequest() != 0) EndRun();
  if (!TakeRenewalRequest()) return;
  for (std::uint32_t id : NativeWindowIds()) {
    const Window* window = FindWindowRecord(id);
    if (window && IsShown(*window)) ReportExposed(id);
  }
}

void ActOnDisplayFailure() {
  if (!failure || failureActedOn) return;
  failureActedOn = true;
  EndRun();
}

}  // namespace emu
