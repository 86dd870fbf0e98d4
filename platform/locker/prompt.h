// What the locker's password prompt takes and says, apart from how it is
// drawn. It shows a bullet for each typed character; Enter checks the
// password, Escape or kPatience without a key close the prompt. After each
// wrong password it takes nothing for a while that doubles with each wrong
// one in a row (kFirstDelay up to kLongestDelay), counting down on the prompt.
// It takes keys only while the locker holds the keyboard: otherwise another
// program gets them, and the prompt says so. What cannot be checked (no
// password set, a damaged file, memory refused) it says, and on stderr too.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/password/secret_text.h"

namespace locker {

class Prompt {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::seconds kPatience{30};
  static constexpr std::chrono::seconds kFirstDelay{1};
  static constexpr std::chrono::seconds kLongestDelay{30};

  enum class Key { kCharacter, kEnter, kEscape, kBackSpace, kOther };
  enum class Outcome { kGoesOn, kUnlock, kClosed };

  void Open(Clock::time_point now);
  void Close();
  bool shown() const { return shown_; }
  void KeyboardHeld(bool ours) { keyboardOurs_ = ours; }

  Outcome Press(Key key, char32_t character, Clock::time_point now);
  Outcome Tick(Clock::time_point now);  // closes it once its patience is out
  // When Tick changes what it shows or does: the next second of a
  // countdown, or the end of its patience. None while it is hidden.
  std::optional<Clock::time_point> NextTick(Clock::time_point now) const;

  std::size_t typedCharacters() const { return typed_.characters(); }
  bool TakesKeys(Clock::time_point now) const { return keyboardOurs_ && now >= delayEnd_; }
  std::vector<std::string> StatusLines(Clock::time_point now) const;  // the lines under the field

 private:
  Outcome Check(Clock::time_point now);

  password::SecretText typed_;
  bool shown_ = false;
  bool keyboardOurs_ = true;
  int wrongInARow_ = 0;
  Clock::time_point lastKey_{};
  Clock::time_point delayEnd_{};
  std::string said_;  // why the last try failed; empty once a key is taken
};

}  // namespace locker
