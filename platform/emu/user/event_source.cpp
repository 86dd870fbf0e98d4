/*
 * Holds at most one source, which it does not own: it must be unset before it is destroyed.
 * Without one, waiting is plain poll() and pumping does nothing.
 */
#include "platform/emu/user/event_source.h"

namespace emu {
namespace {

EventSource* current = nullptr;

}  // namespace

void SetEventSource(EventSource* source) { current = source; }

bool HasEventSource() { return current != nullptr; }

int PollEvents(pollfd* fds, nfds_t count, int timeoutMs) {
  return current ? current->Poll(fds, count, timeoutMs) : poll(fds, count, timeoutMs);
}

void PumpEventSource() {
  if (current) current->Pump();
}

}  // namespace emu
