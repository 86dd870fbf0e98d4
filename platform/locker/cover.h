// The black window over the whole screen that the locker keeps up until the
// password is accepted. It is override-redirect (no window manager frames or
// moves it) and kept mapped, raised, in place, under the root and as large as
// the screen, whatever another client does; it follows the screen when the
// screen grows or shrinks. The keyboard and the pointer are grabbed, taken
// again after any loss, and tried again ten times a second while another
// client holds one. What another client does is put back at once; what
// leaves it covering and grabbed (restacked, the focus taken) at most twenty
// times a second while the client keeps doing it. Inside it only the
// saver's window (as the saver named it) and the locker's own windows may
// stand: any other is destroyed; the locker's own stay above the saver's.
// Events that another client sent (XSendEvent) are never taken for the
// server's: the caller drops them. The pointer looks as the window under it
// has it: the saver hides it over its picture.
#pragma once

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

namespace locker {

class Cover {
 public:
  using Clock = std::chrono::steady_clock;

  // Made, mapped and grabbed at once (as far as another client lets it).
  explicit Cover(::Display* display);
  ~Cover();
  Cover(const Cover&) = delete;
  Cover& operator=(const Cover&) = delete;

  ::Window window() const { return window_; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool keyboardGrabbed() const { return keyboardGrabbed_; }
  bool gone() const { return gone_; }  // another client destroyed it

  // A saver starts: a window made inside before it names its own may be that.
  void AwaitSaverWindow() { awaiting_ = true; }
  // The window the saver draws in, as the saver named it: kept, and sized
  // with the cover. 0: the saver has none (any window left inside goes).
  // False for a window that is not a child of the cover, or is the
  // locker's own: it is not taken.
  bool AcceptSaverWindow(::Window window);
  void AcceptOwnWindow(::Window window) { own_.push_back(window); }

  enum class Change { kNone, kResized };
  // Any event of the server's: undoes what another client did to the cover
  // and inside it.
  Change Handle(const XEvent& event);

  // When KeepUp has work: a grab to try again, or the look once a second.
  Clock::time_point nextWork() const { return nextTry_ ? std::min(*nextTry_, nextLook_) : nextLook_; }
  void KeepUp();

 private:
  void PutBack(const XEvent& event);
  void RepairSoon();
  Change HandleInside(const XEvent& event, ::Window subject);
  bool IsChild(::Window window);
  void RaiseOwnWindows();
  void JudgeWindowInside(::Window window);
  void DestroyStranger(::Window window);
  void Follow(int width, int height);
  void TryGrabs();
  void LookAsItIs();

  ::Display* display_;
  ::Window root_;
  ::Window window_ = 0;
  int width_ = 0;
  int height_ = 0;
  ::Window saver_ = 0;
  std::vector<::Window> own_;
  std::vector<::Window> unnamed_;  // made inside before the saver named its window
  std::optional<Clock::time_point> nextTry_;
  Clock::time_point nextLook_;
  Clock::time_point lastRepair_{};
  bool keyboardGrabbed_ = false;
  bool pointerGrabbed_ = false;
  bool waitingSaid_ = false;
  bool awaiting_ = false;  // a saver started and has not named its window
  bool gone_ = false;
};

}  // namespace locker
