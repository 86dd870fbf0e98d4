/*
 * Decides what each key does to the password entry and when keys are taken at all, apart from any
 * window. Press hands Enter to Check, which empties the entry and turns the verdict into an
 * outcome; a wrong one moves delayEnd_, which Press, Tick, NextTick and StatusLines all go by. The
 * caller supplies the time and is expected to call Tick again when NextTick says.
 */
#include "platform/locker/prompt.h"

#include <cstdio>

#include "platform/password/password_store.h"

namespace locker {
namespace {

using std::chrono::seconds;
using Verdict = password::PasswordCheck::Verdict;

// The first wrong one gives 1 s, then 2, 4, 8 and 16; the sixth reaches 32 and is cut to 30. The
// loop stops at the limit, so a large count cannot overflow.
seconds DelayAfter(int wrongInARow) {
  seconds delay = Prompt::kFirstDelay;
  for (int i = 1; i < wrongInARow && delay < Prompt::kLongestDelay; ++i) delay *= 2;
  return std::min(delay, Prompt::kLongestDelay);
}

// Whole seconds left, rounded up: "1 s" until the very end.
long SecondsLeft(Prompt::Clock::duration left) { return long(std::chrono::ceil<seconds>(left).count()); }

}  // namespace

// The count of wrong ones and the delay are left alone, here and in Close, so closing and
// reopening the prompt does not shorten a wait.
void Prompt::Open(Clock::time_point now) {
  shown_ = true;
  lastKey_ = now;
}

void Prompt::Close() {
  shown_ = false;
  typed_.Clear();
  said_.clear();
}

Prompt::Outcome Prompt::Press(Key key, char32_t character, Clock::time_point now) {
  // A refused key does not touch lastKey_, so it does not keep the prompt open longer.
  if (!shown_ || !TakesKeys(now)) return Outcome::kGoesOn;
  lastKey_ = now;
  said_.clear();
  switch (key) {
    case Key::kEscape:
      Close();
      return Outcome::kClosed;
    case Key::kEnter:
      return Check(now);
    case Key::kBackSpace:
      typed_.RemoveLast();
      return Outcome::kGoesOn;
    case Key::kCharacter:
      if (password::IsPasswordCharacter(character)) typed_.Append(character);
      return Outcome::kGoesOn;
    case Key::kOther:
      return Outcome::kGoesOn;
  }
  return Outcome::kGoesOn;
}

// An empty entry is never a password: nothing is checked, nothing counted.
Prompt::Outcome Prompt::Check(Clock::time_point now) {
  if (typed_.empty()) {
    said_ = "Type the password, then press Enter.";
    return Outcome::kGoesOn;
  }
  password::PasswordCheck check = password::CheckPassword(typed_);
  // Emptied whatever the verdict, so the secret stays no longer than the check needs it.
  typed_.Clear();
  switch (check.verdict) {
    case Verdict::kMatches:
      return Outcome::kUnlock;
    case Verdict::kWrong: {
      const seconds delay = DelayAfter(++wrongInARow_);
      // From the verdict: the hash may take long on a busy machine.
      delayEnd_ = std::max(now, Clock::now()) + delay;
      said_ = "Wrong password.";
      std::fprintf(stderr,
                   "quellix: a wrong password (%d in a row): the prompt takes the next one in %ld s\n",
                   wrongInARow_, long(delay.count()));
      return Outcome::kGoesOn;
    }
    case Verdict::kNoPassword:
    case Verdict::kCannotCheck:
      // Neither case counts as a wrong password: no delay starts.
      said_ = "The password cannot be checked: " + check.why + ".";
      std::fprintf(stderr, "quellix: the password cannot be checked: %s\n", check.why.c_str());
      return Outcome::kGoesOn;
  }
  return Outcome::kGoesOn;
}

Prompt::Outcome Prompt::Tick(Clock::time_point now) {
  // A running delay keeps the prompt up even when its patience is out, so the countdown is seen to
  // its end.
  if (!shown_ || now - lastKey_ < kPatience || now < delayEnd_) return Outcome::kGoesOn;
  Close();
  return Outcome::kClosed;
}

std::optional<Prompt::Clock::time_point> Prompt::NextTick(Clock::time_point now) const {
  if (!shown_) return std::nullopt;
  Clock::time_point patienceEnd = std::max(lastKey_ + kPatience, delayEnd_);
  if (now >= delayEnd_) return patienceEnd;
  // With 4.3 s left the prompt says 5 s; the text changes when 4 s are left, so the next tick is
  // at delayEnd_ less 4 s, 0.3 s from now.
  return delayEnd_ - seconds(SecondsLeft(delayEnd_ - now) - 1);
}

std::vector<std::string> Prompt::StatusLines(Clock::time_point now) const {
  std::vector<std::string> lines;
  if (!keyboardOurs_)
    lines.push_back("Another program holds the keyboard: nothing typed reaches this prompt.");
  if (!said_.empty()) lines.push_back(said_);
  if (now < delayEnd_)
    lines.push_back("Try again in " + std::to_string(SecondsLeft(delayEnd_ - now)) + " s.");
  return lines;
}

}  // namespace locker
