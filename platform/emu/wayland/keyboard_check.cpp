/*
 * Wraps a one-shot monotonic timer whose descriptor can be polled along with others.
 */
#include "platform/emu/wayland/keyboard_check.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>

namespace emu::wayland {

KeyboardCheck::KeyboardCheck() : timer_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {}

KeyboardCheck::~KeyboardCheck() {
  if (timer_ >= 0) close(timer_);
}

void KeyboardCheck::Start() {
  itimerspec once{};
  once.it_value.tv_sec = 1;
  started_ = timerfd_settime(timer_, 0, &once, nullptr) == 0;
}

void KeyboardCheck::Stop() {
  itimerspec off{};
  timerfd_settime(timer_, 0, &off, nullptr);
  started_ = false;
}

// The read resets the timer's count, so a second call finds nothing and, being non-blocking,
// returns false at once. started_ stays set until Stop.
bool KeyboardCheck::Due() {
  std::uint64_t expirations = 0;
  return started_ && read(timer_, &expirations, sizeof expirations) == sizeof expirations && expirations > 0;
}

}  // namespace emu::wayland
