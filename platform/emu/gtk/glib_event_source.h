// GLib's main context (where GTK's events, timeouts and redraws come from) as
// an event source of the platform's message loops: their poll() also waits
// for its descriptors and deadlines, and they dispatch what it has ready.
#pragma once

#include "platform/emu/user/event_source.h"

namespace emu::gtk {

class GlibEventSource : public EventSource {
 public:
  int Poll(pollfd* fds, nfds_t count, int timeoutMs) override;
  void Pump() override;
};

}  // namespace emu::gtk
