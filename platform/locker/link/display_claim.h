// One locker for each X display: the locker holds a lock on a file named
// after the display, in $XDG_RUNTIME_DIR (else in /tmp, with the user's id in
// its name), taken before it makes any window. Two starts at once cannot
// both take it; it goes with the process however the process ends, also
// while the locker connects to the display again.
#pragma once

#include <string>

namespace locker {

// The display's name as its file knows it: ":1", ":1.0" and "unix:1" are
// one display.
std::string ClaimName(const std::string& displayName);

class DisplayClaim {
 public:
  explicit DisplayClaim(const std::string& displayName);
  ~DisplayClaim();
  DisplayClaim(const DisplayClaim&) = delete;
  DisplayClaim& operator=(const DisplayClaim&) = delete;

  // False when another process holds it; also false, with *why, when the
  // file cannot be made or is not the user's own (a stranger's file in /tmp).
  bool Take(std::string* why);
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int fd_ = -1;
};

// Whether a locker holds the display now.
bool DisplayClaimed(const std::string& displayName);

// What the saver and the locker both say when another locker holds it.
constexpr const char* kClaimedAlready = "the screen is locked already: another quellix locks this display";

}  // namespace locker
