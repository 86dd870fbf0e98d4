// A source of outside events besides the display, such as the toolkit of a
// dialog view with its own descriptors and timeouts. While one is set, the
// message loops wait through it and pump it with the display, so that both
// stay live in every loop and none of them spins.
#pragma once

#include <poll.h>

namespace emu {

class EventSource {
 public:
  virtual ~EventSource() = default;
  // As poll(): waits at most timeoutMs (-1: no limit) for the loop's
  // descriptors or the source's own events, and handles those of its own.
  virtual int Poll(pollfd* fds, nfds_t count, int timeoutMs) = 0;
  // Handles the source's own events that are ready, without waiting.
  virtual void Pump() = 0;
};

void SetEventSource(EventSource* source);  // null: none
bool HasEventSource();

// For the message loops: poll() through the source when there is one.
int PollEvents(pollfd* fds, nfds_t count, int timeoutMs);
void PumpEventSource();

}  // namespace emu
