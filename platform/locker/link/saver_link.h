// What the locker and the saver it runs tell each other, over two socket
// pairs that keep each message whole (SOCK_SEQPACKET), one fixed-size record
// a message:
// - the input link (the saver's descriptor 3): the locker passes on the
//   input the saver may see (keys by their X key code and modifier state,
//   buttons, pointer motion), never a key typed into the prompt; the saver
//   names the window it draws in.
// - the verify link (the saver's descriptor 4): the saver asks whether it
//   may close; the locker shows its prompt and answers yes or no.
// A record of another size or of a kind the reader does not take is dropped.
#pragma once

#include <cstdint>

namespace locker {

constexpr int kSaverInputFd = 3;
constexpr int kSaverVerifyFd = 4;

enum class LinkKind : std::uint8_t {
  kKey = 1,     // to the saver: code = X key code, state = modifier state, down
  kButton = 2,  // to the saver: code = X button, down
  kMotion = 3,  // to the saver: the pointer moved (the saver reads where to)
  kWindow = 4,  // to the locker: code = the X window the saver draws in
  kVerify = 5,  // to the locker: may the saver close?
  kAnswer = 6,  // to the saver: down = yes
};

struct LinkMessage {
  LinkKind kind{};
  std::uint8_t down = 0;
  std::uint16_t unused = 0;
  std::uint32_t code = 0;
  std::uint32_t state = 0;
};

// Two connected sockets, close-on-exec; false with errno when they cannot be made.
bool MakeLink(int ends[2]);

// Never blocks; false when the peer is gone or its buffer is full.
bool SendLinkMessage(int fd, const LinkMessage& message);

struct Received {
  enum class Result { kMessage, kDropped, kNothingWaits, kClosed };
  Result result = Result::kNothingWaits;
  LinkMessage message;  // kMessage
};
// The next record; never blocks. kClosed: the peer is gone.
Received ReceiveLinkMessage(int fd);

}  // namespace locker
