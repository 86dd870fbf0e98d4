// A saver that the locker runs (quellix-locker --saver THIS) and that does
// not behave, as $QUELLIX_TEST_HOSTILE says, on the links the locker gives
// it (descriptors 3 and 4):
// - floods: names the cover as its window and asks to close, over and over,
//   as fast as the links take it;
// - names: names windows that are not its own inside the lock (the root,
//   the cover itself, one that does not exist), then waits;
// - garbles: sends records of other sizes and of kinds it may not send,
//   then waits.
// It reads nothing and never draws.
#include <X11/Xlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/locker/link/saver_link.h"

namespace {

using locker::LinkKind;
using locker::LinkMessage;

// The cover, from `--under-locker COVER`.
unsigned long CoverOf(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--under-locker") == 0) return std::strtoul(argv[i + 1], nullptr, 0);
  return 0;
}

void Name(unsigned long window) {
  locker::SendLinkMessage(locker::kSaverInputFd, {LinkKind::kWindow, 0, 0, std::uint32_t(window), 0});
}

[[noreturn]] void Flood(unsigned long cover) {
  for (;;) {
    Name(cover);
    locker::SendLinkMessage(locker::kSaverVerifyFd, {LinkKind::kVerify, 0, 0, 0, 0});
  }
}

void NameOthers(unsigned long cover) {
  ::Display* display = XOpenDisplay(nullptr);
  if (display != nullptr) Name(DefaultRootWindow(display));
  Name(cover);
  Name(0x7FFFFFFF);
}

void Garble() {
  const char bytes[300] = {};
  for (int fd : {locker::kSaverInputFd, locker::kSaverVerifyFd}) {
    for (std::size_t size : {std::size_t(1), sizeof(LinkMessage) - 1, sizeof(LinkMessage) + 1, sizeof bytes})
      send(fd, bytes, size, MSG_DONTWAIT);
    for (auto kind : {LinkKind(0), LinkKind(200), LinkKind::kAnswer, LinkKind::kKey})
      locker::SendLinkMessage(fd, {kind, 1, 0, 0, 0});
  }
}

}  // namespace

int main(int argc, char** argv) {
  const char* mode = std::getenv("QUELLIX_TEST_HOSTILE");
  std::string how = mode != nullptr ? mode : "";
  unsigned long cover = CoverOf(argc, argv);
  if (how == "floods") Flood(cover);
  if (how == "names") NameOthers(cover);
  if (how == "garbles") Garble();
  for (;;) pause();
}
