/*
 * Joins GLib's main context to a caller's poll. Poll waits on both sets of descriptors until the
 * earlier deadline, hands the caller its revents and lets GLib dispatch before it returns; Pump
 * does one iteration without waiting.
 */
#include "platform/emu/gtk/glib_event_source.h"

#include <vector>

#include "platform/emu/gtk/gtk_headers.h"

namespace emu::gtk {
namespace {

// A negative timeout means no deadline, so it loses to the other one: -1 and 40 give 40, and two
// negatives stay negative.
int Sooner(int a, int b) {
  if (a < 0) return b;
  if (b < 0) return a;
  return a < b ? a : b;
}

}  // namespace

// One iteration of the context, with the loop's descriptors polled beside
// the context's own (GLib's prepare, query, check and dispatch).
int GlibEventSource::Poll(pollfd* fds, nfds_t count, int timeoutMs) {
  GMainContext* context = g_main_context_default();
  if (!g_main_context_acquire(context)) return poll(fds, count, timeoutMs);
  gint priority = 0;
  g_main_context_prepare(context, &priority);
  std::vector<GPollFD> own(8);
  gint ownTimeout = -1;
  gint ownCount = 0;
  // The query returns how many descriptors it needs, even beyond the room given, so the array
  // grows and the query is repeated until they fit.
  while ((ownCount = g_main_context_query(context, priority, &ownTimeout, own.data(), gint(own.size()))) >
         gint(own.size()))
    own.resize(std::size_t(ownCount));
  std::vector<pollfd> all(fds, fds + count);
  for (gint i = 0; i < ownCount; ++i)
    all.push_back({own[std::size_t(i)].fd, short(own[std::size_t(i)].events), 0});
  int ready = poll(all.data(), all.size(), Sooner(timeoutMs, ownTimeout));
  for (nfds_t i = 0; i < count; ++i) fds[i].revents = all[i].revents;
  for (gint i = 0; i < ownCount; ++i)
    own[std::size_t(i)].revents = gushort(ready > 0 ? all[count + std::size_t(i)].revents : 0);
  g_main_context_check(context, priority, own.data(), ownCount);
  g_main_context_dispatch(context);
  g_main_context_release(context);
  // The count includes GLib's descriptors, so a positive value does not prove that one of the
  // caller's is ready.
  return ready;
}

void GlibEventSource::Pump() { g_main_context_iteration(nullptr, false); }

}  // namespace emu::gtk
