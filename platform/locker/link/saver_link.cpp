/*
 * Passes fixed-size records over a socket pair without blocking: sending and receiving repeat only
 * when a signal interrupts them, and the reader sorts each outcome into one Result.
 */
#include "platform/locker/link/saver_link.h"

#include <sys/socket.h>

#include <cerrno>

namespace locker {
namespace {

bool Known(LinkKind kind) { return kind >= LinkKind::kKey && kind <= LinkKind::kAnswer; }

}  // namespace

bool MakeLink(int ends[2]) { return socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) == 0; }

bool SendLinkMessage(int fd, const LinkMessage& message) {
  ssize_t sent;
  // Without MSG_NOSIGNAL a peer that is gone would raise SIGPIPE here.
  do sent = send(fd, &message, sizeof message, MSG_DONTWAIT | MSG_NOSIGNAL);
  while (sent < 0 && errno == EINTR);
  return sent == ssize_t(sizeof message);
}

// A longer record is cut to our size and flagged, so that it is dropped whole.
Received ReceiveLinkMessage(int fd) {
  LinkMessage message;
  ssize_t got;
  do got = recv(fd, &message, sizeof message, MSG_DONTWAIT | MSG_TRUNC);
  while (got < 0 && errno == EINTR);
  using Result = Received::Result;
  if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return {Result::kNothingWaits, {}};
  if (got <= 0) return {Result::kClosed, {}};
  // MSG_TRUNC makes got the record's full length: a record of 20 bytes gives 20, not 12, and is
  // dropped.
  if (got != ssize_t(sizeof message) || !Known(message.kind)) return {Result::kDropped, {}};
  return {Result::kMessage, message};
}

}  // namespace locker
