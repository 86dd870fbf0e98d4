#include "platform/locker/cover.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "platform/locker/x_connection.h"

namespace locker {
namespace {

constexpr auto kRetry = std::chrono::milliseconds(100);  // ten tries a second: soon, and never a busy loop
constexpr auto kLook = std::chrono::seconds(1);
// A client that undoes each repair at once (a window that raises itself,
// another locker) must not drive a busy loop with us.
constexpr auto kRepairGap = std::chrono::milliseconds(50);
constexpr long kCoverEvents = StructureNotifyMask | SubstructureNotifyMask | VisibilityChangeMask |
                              FocusChangeMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                              ButtonReleaseMask | PointerMotionMask;
constexpr unsigned kPointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

// The window an event is about: for those of a parent's children, the child.
::Window Subject(const XEvent& event) {
  switch (event.type) {
    case ConfigureNotify:
      return event.xconfigure.window;
    case UnmapNotify:
      return event.xunmap.window;
    case MapNotify:
      return event.xmap.window;
    case ReparentNotify:
      return event.xreparent.window;
    case DestroyNotify:
      return event.xdestroywindow.window;
    case CreateNotify:
      return event.xcreatewindow.window;
    default:
      return event.xany.window;
  }
}

bool Contains(const std::vector<::Window>& windows, ::Window window) {
  return std::find(windows.begin(), windows.end(), window) != windows.end();
}

// None when the server knows no such window.
std::optional<::Window> ParentOf(::Display* display, ::Window window) {
  ::Window rootReturn = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  bool found = XQueryTree(display, window, &rootReturn, &parent, &children, &count) != 0;
  if (children != nullptr) XFree(children);
  if (!found) return std::nullopt;
  return parent;
}

}  // namespace

Cover::Cover(::Display* display)
    : display_(display), root_(DefaultRootWindow(display)), nextLook_(Clock::now() + kLook) {
  XWindowAttributes screen{};
  XGetWindowAttributes(display_, root_, &screen);
  width_ = screen.width;
  height_ = screen.height;
  XSelectInput(display_, root_, StructureNotifyMask);  // the screen's size
  XSetWindowAttributes attributes{};
  attributes.background_pixel = BlackPixel(display_, DefaultScreen(display_));
  attributes.override_redirect = True;
  attributes.event_mask = kCoverEvents;
  window_ =
      XCreateWindow(display_, root_, 0, 0, unsigned(width_), unsigned(height_), 0, CopyFromParent,
                    InputOutput, CopyFromParent, CWBackPixel | CWOverrideRedirect | CWEventMask, &attributes);
  XStoreName(display_, window_, "Quellix locker");
  XMapRaised(display_, window_);
  TryGrabs();
}

Cover::~Cover() {
  XUngrabKeyboard(display_, CurrentTime);
  XUngrabPointer(display_, CurrentTime);
  if (!gone_) XDestroyWindow(display_, window_);
  XFlush(display_);
}

bool Cover::AcceptSaverWindow(::Window window) {
  if (window != 0 && (window == window_ || Contains(own_, window) || !IsChild(window))) return false;
  saver_ = window;
  awaiting_ = false;
  std::vector<::Window> judged;
  judged.swap(unnamed_);
  for (::Window inside : judged) JudgeWindowInside(inside);
  if (saver_ == 0) return true;
  QuietErrors quiet(display_);  // the saver may be gone already
  XSelectInput(display_, saver_, SubstructureNotifyMask);
  XResizeWindow(display_, saver_, unsigned(width_), unsigned(height_));
  return true;
}

// The saver's window stands in the cover; a saver that names another (the
// root, the prompt, a window of another program) must not have the cover's
// rules applied to it.
bool Cover::IsChild(::Window window) {
  QuietErrors quiet(display_);  // it may not exist at all
  return ParentOf(display_, window) == window_;
}

// Before the saver has named its window, a new one inside may be it.
void Cover::JudgeWindowInside(::Window window) {
  if (window == saver_ || Contains(own_, window)) return;
  if (saver_ == 0 && awaiting_ && !Contains(unnamed_, window)) {
    unnamed_.push_back(window);
    return;
  }
  DestroyStranger(window);
}

void Cover::DestroyStranger(::Window window) {
  std::fprintf(stderr, "quellix: another client made a window inside the lock; it is destroyed\n");
  QuietErrors quiet(display_);
  XDestroyWindow(display_, window);
}

Cover::Change Cover::Handle(const XEvent& event) {
  ::Window subject = Subject(event);
  if (event.type == ConfigureNotify && subject == root_) {
    Follow(event.xconfigure.width, event.xconfigure.height);
    return Change::kResized;
  }
  if (subject == window_) {
    PutBack(event);
    return Change::kNone;
  }
  return HandleInside(event, subject);
}

// Children of the cover and of the saver's window report to their parent.
Cover::Change Cover::HandleInside(const XEvent& event, ::Window subject) {
  ::Window parent = event.xany.window;  // for these events, the window they were selected on
  bool inCover = parent == window_;
  bool inSaver = saver_ != 0 && parent == saver_;
  switch (event.type) {
    case CreateNotify:
    case ReparentNotify:
      if (event.type == ReparentNotify) parent = event.xreparent.parent;
      if (parent == window_) JudgeWindowInside(subject);
      if (saver_ != 0 && parent == saver_) DestroyStranger(subject);  // the saver makes none there
      return Change::kNone;
    case UnmapNotify:  // by another client, or on the way to its end
      if (inCover && subject == saver_) {
        QuietErrors quiet(display_);
        XMapWindow(display_, saver_);
      }
      return Change::kNone;
    case DestroyNotify:
      if (subject == saver_) saver_ = 0;
      std::erase(unnamed_, subject);
      std::erase(own_, subject);
      return Change::kNone;
    case MapNotify:
    case ConfigureNotify:  // restacked: ours go above again
      if ((inCover || inSaver) && !Contains(own_, subject) && !own_.empty()) RepairSoon();
      return Change::kNone;
    default:
      return Change::kNone;
  }
}

// Unmapped, reparented, moved or shrunk, the cover leaves the screen open
// and the grabs lost: it is put back at once, however often that comes.
// Put under another window, covered or left without the focus, it still
// holds the screen and the grabs: that is put back at most twenty times a
// second, so that a window that raises itself over it drives no busy loop.
void Cover::PutBack(const XEvent& event) {
  switch (event.type) {
    case MapNotify:  // mapped again: grabbed at once, before any key can slip past
      keyboardGrabbed_ = pointerGrabbed_ = false;
      TryGrabs();
      return;
    case DestroyNotify:
      gone_ = true;
      return;
    case UnmapNotify:
      keyboardGrabbed_ = pointerGrabbed_ = false;  // the server let them go
      LookAsItIs();
      return;
    case ReparentNotify:
      if (event.xreparent.parent != root_) LookAsItIs();
      return;
    case ConfigureNotify:
      if (event.xconfigure.x != 0 || event.xconfigure.y != 0 || event.xconfigure.width != width_ ||
          event.xconfigure.height != height_)
        LookAsItIs();
      return;
    case VisibilityNotify:
      if (event.xvisibility.state != VisibilityUnobscured) RepairSoon();
      return;
    case FocusOut:
      RepairSoon();
      return;
    default:
      return;
  }
}

// At once, unless the last repair was a moment ago: then at the moment's end.
void Cover::RepairSoon() {
  Clock::time_point allowed = lastRepair_ + kRepairGap;
  if (Clock::now() >= allowed) {
    LookAsItIs();
  } else {
    nextLook_ = std::min(nextLook_, allowed);
  }
}

void Cover::Follow(int width, int height) {
  width_ = width;
  height_ = height;
  XMoveResizeWindow(display_, window_, 0, 0, unsigned(width_), unsigned(height_));
  if (saver_ == 0) return;
  QuietErrors quiet(display_);
  XResizeWindow(display_, saver_, unsigned(width_), unsigned(height_));
}

void Cover::KeepUp() {
  if (gone_) return;
  if (Clock::now() >= nextLook_) LookAsItIs();
  if (!nextTry_ || Clock::now() < *nextTry_) return;
  nextTry_.reset();
  TryGrabs();
}

// The events tell what others do to the cover, but under load one of ours may
// be answered in an order we did not foresee: once a second, and whenever an
// event says that something changed, the cover is looked at as it stands, put
// back where it must be, and the grabs renewed.
void Cover::LookAsItIs() {
  lastRepair_ = Clock::now();
  nextLook_ = lastRepair_ + kLook;
  std::optional<::Window> parent = ParentOf(display_, window_);
  if (parent && *parent != root_) XReparentWindow(display_, window_, root_, 0, 0);
  ::Window rootReturn = 0, rootParent = 0, *children = nullptr;
  unsigned int count = 0;
  bool onTop = XQueryTree(display_, root_, &rootReturn, &rootParent, &children, &count) && count > 0 &&
               children[count - 1] == window_;
  if (children != nullptr) XFree(children);
  XWindowAttributes attributes{};
  bool got = XGetWindowAttributes(display_, window_, &attributes);
  if (got &&
      (attributes.x != 0 || attributes.y != 0 || attributes.width != width_ || attributes.height != height_))
    XMoveResizeWindow(display_, window_, 0, 0, unsigned(width_), unsigned(height_));
  if (!onTop || (got && attributes.map_state != IsViewable)) XMapRaised(display_, window_);
  RaiseOwnWindows();
  keyboardGrabbed_ = pointerGrabbed_ = false;
  TryGrabs();
}

void Cover::RaiseOwnWindows() {
  if (own_.empty()) return;
  QuietErrors quiet(display_);  // one may be gone, its end not yet heard of
  for (::Window own : own_) XRaiseWindow(display_, own);
}

void Cover::TryGrabs() {
  if (!keyboardGrabbed_)
    keyboardGrabbed_ =
        XGrabKeyboard(display_, window_, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
  if (!pointerGrabbed_)
    pointerGrabbed_ = XGrabPointer(display_, window_, False, kPointerEvents, GrabModeAsync, GrabModeAsync,
                                   None, None, CurrentTime) == GrabSuccess;
  if (keyboardGrabbed_ && pointerGrabbed_) {
    if (waitingSaid_)
      std::fputs("quellix: the keyboard and the pointer are grabbed: the screen is locked\n", stderr);
    waitingSaid_ = false;
    return;
  }
  if (!waitingSaid_)
    std::fputs(
        "quellix: another client holds the keyboard or the pointer: the screen stays covered and locked, and "
        "quellix tries again until the grab succeeds\n",
        stderr);
  waitingSaid_ = true;
  // Meanwhile what is typed at least comes to us rather than to another window.
  QuietErrors quiet(display_);
  XSetInputFocus(display_, window_, RevertToPointerRoot, CurrentTime);
  nextTry_ = Clock::now() + kRetry;
}

}  // namespace locker
