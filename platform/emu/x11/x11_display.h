// The display back end on X11: the platform's native windows as X windows
// (the full-screen saver override-redirect over the screen with input
// grabbed, a preview as the child of a foreign window), the screen surface
// presented into them, and X events reported as the platform's input.
// While it is open, a terminating signal ends the run as a destroyed window
// does, and SIGUSR1 erases its windows again (loop_wakeup.h). Under the
// locker, which holds the lock, the full-screen window is a child of the
// locker's cover and its input comes from the locker (locker_link.h).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/emu/user/display.h"
#include "platform/emu/user/loop_wakeup.h"
#include "platform/emu/x11/connection.h"
#include "platform/emu/x11/event_translation.h"
#include "platform/emu/x11/locker_link.h"
#include "platform/emu/x11/presenter_choice.h"
#include "platform/emu/x11/visual.h"
#include "platform/emu/x11/window_presenter.h"
#include "platform/emu/x11/x_window.h"

namespace emu::x11 {

class X11Display : public emu::Display {
 public:
  // name: the display to open, nullptr for $DISPLAY. Null with *error on failure.
  static std::unique_ptr<X11Display> Open(const char* name, std::string* error,
                                          const PresenterOptions& presenters = {});
  ~X11Display() override;

  ScreenSize Size() const override { return {connection_->width(), connection_->height()}; }
  void CreateNativeWindow(const NativeWindowRequest& request) override;
  void DestroyNativeWindow(std::uint32_t id) override;
  void MoveNativeWindow(std::uint32_t id, const win::RECT& screenRect) override;
  void Present(std::uint32_t id, gdi::Surface& screen, const win::RECT& screenRect) override;
  std::uint32_t FrameIntervalMs() const override;
  bool PresentsOnGl() const { return presenters_.usesGl(); }  // the graphics card looks the colours up
  void ShowCursor(bool visible) override;
  bool CursorPosition(win::POINT* screen) override;
  int EventFd() const override { return wakeup_.fd(); }
  void PumpEvents() override;
  bool ForeignWindowRect(std::uint32_t id, win::RECT* screenRect) override;
  std::uint32_t FindForeignWindow(const char* className, const char* title) override;
  bool ActivateForeignWindow(std::uint32_t id) override;
  // Other programs' X windows take no messages of the platform's: posting fails, as by default.
  std::uint32_t RootWindowId() const override { return static_cast<std::uint32_t>(root()); }

  ::Window root() const { return connection_->root(); }
  ::Window XWindowOf(std::uint32_t id) const;  // 0 when it has none
  ::Display* xDisplay() const { return connection_->display(); }

  // The saver runs under quellix-locker: its full-screen window goes inside
  // the cover, and its input comes over inputFd. Before any window is made.
  void RunUnderLocker(::Window cover, int inputFd);

 private:
  struct Native {
    std::uint32_t id;
    std::unique_ptr<XWindow> window;
    std::unique_ptr<WindowPresenter> presenter;
    bool mapExposed = false;  // the exposure that mapping makes has come
    NativeWindowRequest request;
    VisualChoice visual;  // its own: a host's window may lend it its colormap
  };

  X11Display(std::unique_ptr<Connection> connection, const VisualChoice& visual,
             const PresenterOptions& presenters);
  std::unique_ptr<XWindow> MakeTopLevel(const NativeWindowRequest& request);
  ::Window ParentOf(const NativeWindowRequest& request) const;
  std::unique_ptr<XWindow> MakeChild(const NativeWindowRequest& request, ::Window parent,
                                     VisualChoice* visual);
  void TakeLockerInput();
  Native* NativeOf(::Window window);
  std::unique_ptr<XWindow> CreateChildOf(::Window parent, const win::RECT& screenRect,
                                         const VisualChoice& visual, const WindowIdentity& identity);
  std::optional<win::RECT> InParent(::Window parent, const win::RECT& screenRect);
  bool IsForeignParent(::Window window);
  void FollowConfigure(XEvent& event);
  void Handle(XEvent& event);
  void HandleExposed(Native& native);
  void HandleDestroyed(::Window window);
  void ReportPendingMotion();
  void WakeIfEventsQueued();

  std::unique_ptr<Connection> connection_;
  VisualChoice visual_;
  PresenterChoice presenters_;
  EventTranslator translator_;
  std::map<std::uint32_t, Native> natives_;
  std::unique_ptr<LockerLink> locker_;  // under the locker
  std::vector<::Window> lostParents_;   // gone before their child could watch them
  bool cursorVisible_ = true;
  bool pumping_ = false;
  bool motionPending_ = false;
  win::HWND motionTarget_ = nullptr;
  LoopWakeup wakeup_;
};

// For the start-up: $DISPLAY, or --x11 where $WAYLAND_DISPLAY is set too.
DisplayBackEnd BackEnd();

}  // namespace emu::x11
