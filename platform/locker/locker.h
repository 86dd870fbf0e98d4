// The lock on X11 with the password on. The locker covers every monitor
// (cover.h), holds the grabs, and runs the saver as its child, drawing in a
// window inside the cover (locked_saver.h). It passes the saver its input and
// answers its asks to close after its own prompt has checked the password
// (prompt.h); only that ends the lock. A saver that dies, for whatever reason, opens nothing: it is
// said on stderr and started again, and after too many failures in a row the
// cover stays black, and a key or a click brings the prompt. No X error ends
// the lock, and a lost connection is made again at once.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/locker/cover.h"
#include "platform/locker/locked_saver.h"
#include "platform/locker/prompt.h"
#include "platform/locker/prompt_window.h"
#include "platform/locker/x_connection.h"

namespace locker {

// The exit codes besides 0 (unlocked): as the saver's own for the same causes.
constexpr int kNoDisplayExit = 255;
constexpr int kDisplayGoneExit = 2;

struct LockerOptions {
  std::string saver;                      // the quellix program
  std::vector<std::string> saverOptions;  // given to it before its mode
};

class Locker {
 public:
  explicit Locker(LockerOptions options);
  ~Locker();
  Locker(const Locker&) = delete;
  Locker& operator=(const Locker&) = delete;

  // Until the password is accepted (0), a terminating signal asks it to stop
  // (the caller then ends by it), or the X server is gone for good.
  int Run();

 private:
  bool Connect();
  void MakeCover();
  void MakePromptWindow();
  std::optional<int> LockAgainIfBroken();
  void WaitForWork();
  void HandleX();
  void HandleEvent(XEvent& event);
  bool Synthetic(const XEvent& event);
  void HandleKey(XKeyEvent& event);
  void HandlePointer(const XEvent& event);
  void HearTheSaver();
  void OpenPrompt();
  void ClosePrompt();
  void HandlePrompt(Prompt::Outcome outcome);
  void DrawPrompt();

  LockedSaver saver_;
  std::string displayName_;
  std::unique_ptr<XConnection> x_;
  std::unique_ptr<Cover> cover_;
  std::unique_ptr<PromptWindow> promptWindow_;
  std::optional<PromptLook> drawn_;  // what the prompt shows now; none: to be drawn
  Prompt prompt_;
  bool unlocked_ = false;
  bool syntheticSaid_ = false;
  bool strangeWindowSaid_ = false;  // by the saver that runs now
  int wake_[2] = {-1, -1};          // the terminating signals write here
};

}  // namespace locker
