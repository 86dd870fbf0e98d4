// The display back end on Wayland: the full-screen saver window as one
// surface on every output (the session lock's with the password on, else
// overlay layer surfaces; input_guard.cpp), each showing its output's part
// of the screen surface, which spans the outputs' layout.
// Keys, buttons and pointer motion over them are the platform's input.
// While it is open, a terminating signal ends the run as a destroyed window
// does, and SIGUSR1 erases its windows again (loop_wakeup.h).
//
// A Wayland client cannot draw in another program's window: foreign windows
// do not exist here, but for a running saver of ours (InstanceLock).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/emu/user/display.h"
#include "platform/emu/user/loop_wakeup.h"
#include "platform/emu/wayland/connection.h"
#include "platform/emu/wayland/cover.h"
#include "platform/emu/wayland/instance_lock.h"
#include "platform/emu/wayland/keyboard_check.h"
#include "platform/emu/wayland/seat.h"

namespace emu::wayland {

class WaylandDisplay : public emu::Display, private SeatEvents {
 public:
  // name: the display to connect to, nullptr for $WAYLAND_DISPLAY. Null with *error on failure.
  static std::unique_ptr<WaylandDisplay> Open(const char* name, std::string* error);
  ~WaylandDisplay() override;

  ScreenSize Size() const override;
  void CreateNativeWindow(const NativeWindowRequest& request) override;
  void DestroyNativeWindow(std::uint32_t id) override;
  void Present(std::uint32_t id, gdi::Surface& screen, const win::RECT& screenRect) override;
  std::uint32_t FrameIntervalMs() const override;
  void ShowCursor(bool visible) override;
  bool CursorPosition(win::POINT* screen) override;
  win::RECT ActiveMonitor() override;  // outputs.cpp
  int EventFd() const override { return wakeup_.fd(); }
  void PumpEvents() override;
  bool ForeignWindowRect(std::uint32_t id, win::RECT* screenRect) override;
  std::uint32_t FindForeignWindow(const char* className, const char* title) override;
  bool ActivateForeignWindow(std::uint32_t id) override;

  // What a test reads: the surfaces shown for the window, the frames committed to them.
  int CoverCount(std::uint32_t id) const;
  int FramesCommitted(std::uint32_t id) const;

 private:
  struct Native {
    std::uint32_t id;
    std::string title;
    win::RECT rect;                                          // its place on the screen surface
    std::map<std::uint32_t, std::unique_ptr<Cover>> covers;  // by output
  };

  WaylandDisplay(std::unique_ptr<Connection> connection, const char* name);
  // input_guard.cpp: what keeps input to the full-screen saver.
  void Guard(const NativeWindowRequest& request);
  void GuardWithLayerSurfaces(bool locking);
  void LockSession();
  void EndGuard();
  CoverKind CoverKindFor(std::uint32_t id) const;
  void RebuildCovers();
  void StartKeyboardCheck();
  void TellWhereTheKeyboardIs();

  // outputs.cpp: the outputs as they come, change and go.
  void CoverOutput(Native& native, const Output& output);
  void OutputChanged(const Output& output);
  void OutputGone(std::uint32_t name);
  win::RECT Layout() const;
  void TakeLayout(const win::RECT& layout);
  void FollowLayout();
  win::RECT SourceOf(const Output& output, const win::RECT& window) const;
  const Output* OutputOf(wl_surface* surface);

  void TellNoForeignWindows(std::uint32_t id);
  void DropClosedCovers();
  void CheckConnection(bool working);
  Native* NativeOf(wl_surface* surface, Cover** cover = nullptr);
  void ReportPendingMotion();
  const std::uint32_t* PaletteTable();

  void Key(wl_surface* focus, win::UINT virtualKey, char32_t character, bool down, bool alt) override;
  void Button(wl_surface* surface, MouseButton button, bool down) override;
  void PointerAt(wl_surface* surface, double x, double y) override;

  std::unique_ptr<Connection> connection_;
  LoopWakeup wakeup_;    // by the connection and by signals
  std::string name_;     // empty: $WAYLAND_DISPLAY
  win::POINT origin_{};  // the layout's top-left: the screen surface's (0, 0)
  ScreenSize size_{};
  bool layoutChanged_ = false;  // an output came, changed or went since the last pump
  std::unique_ptr<Seat> seat_;
  InstanceLock instanceLock_;
  std::map<std::uint32_t, Native> natives_;
  zwlr_input_inhibitor_v1* inhibitor_ = nullptr;
  ext_session_lock_v1* sessionLock_ = nullptr;
  bool sessionLocked_ = false;
  bool sessionLockRefused_ = false;
  bool watchKeyboard_ = false;  // the guard's layer surfaces ask for the keyboard
  KeyboardCheck keyboardCheck_;
  std::uint32_t guardedId_ = 0;  // the window that holds the guards below
  bool pumping_ = false;
  std::uint32_t paletteTable_[256] = {};
  std::uint64_t tablePalette_ = 0;
  bool tableFilled_ = false;
  // The pointer as the platform sees it: unknown until it first enters one
  // of our surfaces, and then counted from where the platform thought it was.
  win::POINT cursor_{};
  win::POINT cursorOffset_{};
  bool cursorKnown_ = false;
  bool motionPending_ = false;
  std::uint32_t pointerOutput_ = 0;  // the output whose cover the pointer last entered; 0: none yet
  std::uint32_t motionTarget_ = 0;
  bool toldNoForeignWindows_ = false;
};

// For the start-up: $WAYLAND_DISPLAY.
DisplayBackEnd BackEnd();

}  // namespace emu::wayland
