// A second after the saver's layer surfaces are first shown, whether the
// keyboard came to them: a layer surface asks for it, and the compositor
// may still keep it with another program's surface above ours (an overlay
// opened before the saver), which then takes every key, a password too.
#pragma once

namespace emu::wayland {

class KeyboardCheck {
 public:
  KeyboardCheck();
  ~KeyboardCheck();
  KeyboardCheck(const KeyboardCheck&) = delete;
  KeyboardCheck& operator=(const KeyboardCheck&) = delete;

  int fd() const { return timer_; }  // readable once the second has passed
  bool started() const { return started_; }
  void Start();  // the second starts now
  void Stop();
  // True once, when the second has passed.
  bool Due();

 private:
  int timer_ = -1;
  bool started_ = false;
};

}  // namespace emu::wayland
