#include "platform/emu/x11/locker_link.h"

#include "platform/locker/link/saver_link.h"

namespace emu::x11 {
namespace {

using locker::LinkKind;
using locker::LinkMessage;

XEvent EventFor(const LinkMessage& message, ::Display* display, ::Window window) {
  XEvent event{};
  event.xany.display = display;
  event.xany.window = window;
  switch (message.kind) {
    case LinkKind::kKey:
      event.type = message.down ? KeyPress : KeyRelease;
      event.xkey.keycode = message.code;
      event.xkey.state = message.state;
      event.xkey.same_screen = True;
      break;
    case LinkKind::kButton:
      event.type = message.down ? ButtonPress : ButtonRelease;
      event.xbutton.button = message.code;
      event.xbutton.same_screen = True;
      break;
    default:  // the pointer moved: the saver reads where to itself
      event.type = MotionNotify;
      event.xmotion.same_screen = True;
      break;
  }
  return event;
}

bool IsInput(LinkKind kind) {
  return kind == LinkKind::kKey || kind == LinkKind::kButton || kind == LinkKind::kMotion;
}

}  // namespace

void LockerLink::NameWindow(::Window window) {
  window_ = window;
  locker::SendLinkMessage(fd_, {LinkKind::kWindow, 0, 0, std::uint32_t(window), 0});
}

std::optional<XEvent> LockerLink::NextEvent() {
  while (!closed_) {
    locker::Received received = locker::ReceiveLinkMessage(fd_);
    using Result = locker::Received::Result;
    if (received.result == Result::kNothingWaits) return std::nullopt;
    closed_ = received.result == Result::kClosed;
    if (received.result == Result::kMessage && IsInput(received.message.kind) && window_ != 0)
      return EventFor(received.message, display_, window_);
  }
  return std::nullopt;
}

}  // namespace emu::x11
