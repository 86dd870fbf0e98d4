// What a display back end gives the emulated platform. The platform keeps the
// windows, the message queue and one screen surface (a gdi::Surface as large as
// the screen, where every window draws at its place); a back end shows that
// surface and turns the outside world's events into reports (input.h).
//
// Native windows: every window without a parent of ours has one (the full-screen
// popup; a child of a foreign window, such as the preview). Our own child
// windows draw into their top-level window's area and get none.
//
// Foreign windows are windows the process did not create (a preview parent given
// on the command line, another process's saver); the platform asks the back end
// about them by their 32-bit id.
//
// Beside this class a back end has input.h to report events, display_failure.h
// to say that it can no longer serve, and a DisplayBackEnd for the start-up to
// find it by. The message loops pump it, never inside its own pump, and act on
// the signals it takes over (loop_wakeup.h, run_end.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/emu/user/display_failure.h"
#include "platform/gdi/device.h"
#include "platform/win32.h"

namespace emu {

struct NativeWindowRequest {
  std::uint32_t id = 0;             // the window's handle value
  std::uint32_t foreignParent = 0;  // 0: a top-level window
  win::RECT screenRect{};           // its place on the screen surface
  bool topmost = false;             // WS_EX_TOPMOST
  bool visible = false;             // WS_VISIBLE
  std::string className;
  std::string title;
};

struct ScreenSize {
  int width = 0;
  int height = 0;
};

// A back end overrides what it has; the defaults are those of a display with
// no windows of its own, no pointer, no events and no other processes.
class Display {
 public:
  virtual ~Display() = default;

  virtual ScreenSize Size() const = 0;

  virtual void CreateNativeWindow(const NativeWindowRequest& /*request*/) {}
  virtual void DestroyNativeWindow(std::uint32_t /*id*/) {}
  // The window's place on the screen surface changed (it follows the screen
  // or its foreign parent); a back end whose windows cannot move ignores it.
  virtual void MoveNativeWindow(std::uint32_t /*id*/, const win::RECT& /*screenRect*/) {}

  // Shows screenRect of the screen surface in the native window id. The
  // platform calls it after drawing or a palette change (the surface's and the
  // palette's generations tell which), at the pace of gdi::FrameWait over the
  // display's refresh interval, FrameIntervalMs, for every shown native
  // window in one pass, with the surface resolved; it clears the surface's
  // marks after the pass (gdi::SurfaceMarks).
  virtual void Present(std::uint32_t /*id*/, gdi::Surface& /*screen*/, const win::RECT& /*screenRect*/) {}
  virtual std::uint32_t FrameIntervalMs() const { return 0; }  // 0: no rate, every change at once

  virtual void ShowCursor(bool /*visible*/) {}
  // Asked for input and by GetCursorPos; a made message takes the last
  // answer. False, *screen as it was, where the pointer is unknown.
  virtual bool CursorPosition(win::POINT* /*screen*/) { return false; }
  // The monitor the user is at, on the screen surface: where a prompt stands.
  // A back end that knows monitors gives the one with the pointer; the
  // default is the whole screen.
  virtual win::RECT ActiveMonitor() { return {0, 0, Size().width, Size().height}; }

  // A file descriptor that becomes readable when PumpEvents has work, or -1
  // when nothing outside the process can make events (the loop then cannot
  // wait for any). PumpEvents never blocks; it reports through input.h.
  virtual int EventFd() const { return -1; }
  virtual void PumpEvents() {}

  // Foreign windows. ForeignWindowRect is false when there is no such window.
  virtual bool ForeignWindowRect(std::uint32_t /*id*/, win::RECT* /*screenRect*/) { return false; }
  virtual std::uint32_t FindForeignWindow(const char* /*className*/, const char* /*title*/) {
    return 0;  // className, title: null for any; 0: none
  }
  virtual bool ActivateForeignWindow(std::uint32_t /*id*/) { return false; }
  virtual bool PostToForeignWindow(std::uint32_t /*id*/, win::UINT /*message*/, win::WPARAM /*wParam*/,
                                   win::LPARAM /*lParam*/) {
    return false;
  }
  // The foreign window that stands for the whole screen (a host's "-root"), or 0.
  virtual std::uint32_t RootWindowId() const { return 0; }
};

// What the start-up knows of a back end: how the user asks for it and how it
// opens. The start-up chooses among those its build has (startup/back_ends.h).
struct DisplayOpenOptions {
  bool verbose = false;  // say on stderr how the saver is shown
  // Under quellix-locker (X11): the locker's window that the full-screen
  // window goes inside, and the link that its input comes over.
  unsigned long lockerCover = 0;
  int lockerInput = -1;
};
struct DisplayBackEnd {
  const char* kind;      // as QUELLIX_DISPLAY names it
  const char* variable;  // the environment variable that names its display
  const char* option;    // the command-line option that asks for it, or null
  // Opens the display its variable names; null with *error when it cannot.
  std::unique_ptr<Display> (*open)(const DisplayOpenOptions& options, std::string* error);
  // The environment that chooses how it shows the saver: false with *problem
  // when a setting is wrong, before any display is opened. Null: none.
  bool (*checkSettings)(std::string* problem) = nullptr;
  // After open failed: whether anything answered where its variable points
  // (a stale one names a socket that nobody listens on). Null: taken to.
  bool (*answers)() = nullptr;
};

// The back end in use; until one is chosen, a null display: a screen of
// 640 x 480 that nobody sees.
Display& CurrentDisplay();

// Chooses the back end; the screen surface takes its size. Call it before any
// window is made (ResetWorld does so for tests).
void UseDisplay(std::unique_ptr<Display> display);

// The surface every window draws on, as large as the screen.
gdi::Surface& ScreenSurface();
void ResizeScreenSurface();  // after the display's size changed; the surface is black again

}  // namespace emu
