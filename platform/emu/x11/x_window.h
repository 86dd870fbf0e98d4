// The saver's X windows: the full-screen one (override-redirect over the whole
// screen, kept on top, keyboard and pointer grabbed) and the child of a
// foreign window (the preview, or the window a screen-saver host hands us).
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/emu/x11/connection.h"
#include "platform/emu/x11/kept_colormap.h"
#include "platform/emu/x11/visual.h"

namespace emu::x11 {

struct WindowIdentity {
  const char* title;      // WM_NAME
  const char* className;  // WM_CLASS class, so that other processes can find the window
};

// How long to wait for another client to give up a grab it holds.
constexpr std::chrono::milliseconds kGrabPatience{1000};

class XWindow {
 public:
  // Override-redirect at area of the screen (all of it for the saver); with
  // grabPatience, the keyboard and pointer are grabbed, it stays on top, it
  // hears of losing the focus, and on an indexed visual it keeps its colormap
  // installed.
  static std::unique_ptr<XWindow> CreateTopLevel(const Connection& connection, const VisualChoice& visual,
                                                 const win::RECT& area, const WindowIdentity& identity,
                                                 std::optional<std::chrono::milliseconds> grabPatience);
  static std::unique_ptr<XWindow> CreateFullScreen(const Connection& connection, const VisualChoice& visual,
                                                   const WindowIdentity& identity,
                                                   std::chrono::milliseconds grabPatience = kGrabPatience) {
    win::RECT screen{0, 0, connection.width(), connection.height()};
    return CreateTopLevel(connection, visual, screen, identity, grabPatience);
  }
  // Null, with the reason in *why, when parent names no window or none that
  // can hold ours. On an indexed visual the child's colormap is installed.
  static std::unique_ptr<XWindow> CreateChild(const Connection& connection, const VisualChoice& visual,
                                              ::Window parent, const win::RECT& area,
                                              const WindowIdentity& identity, std::string* why);
  ~XWindow();
  XWindow(const XWindow&) = delete;
  XWindow& operator=(const XWindow&) = delete;

  ::Window id() const { return id_; }
  ::Window foreignParent() const { return foreignParent_; }  // 0 for a top-level window
  bool keptOnTop() const { return keptOnTop_; }
  bool keyboardGrabbed() const { return keyboardGrabbed_; }
  bool pointerGrabbed() const { return pointerGrabbed_; }

  void ShowCursor(bool shown);
  void Raise() { XRaiseWindow(display_, id_); }
  // area: in its parent's coordinates.
  void MoveResize(const win::RECT& area);
  // One try for each grab not held: GrabSuccess once both are, else the
  // answer to the first that failed (AlreadyGrabbed, GrabNotViewable, ...).
  int TryGrabs();
  void ForgetGrabs() { keyboardGrabbed_ = pointerGrabbed_ = false; }  // they may have been lost
  // A window that covers the screen for the saver keeps its colormap
  // installed on an indexed visual (kept_colormap.h): the full-screen one
  // does from its creation. Then its colormap events, and before each frame,
  // installing it again if another client displaced it.
  void KeepColormapInstalled(const VisualChoice& visual);
  void NoteColormapChange(const XColormapEvent& event);
  void ReinstallLostColormap();
  void MarkGone();  // the server destroyed it (or its parent): nothing more is asked of it
  bool gone() const { return gone_; }

 private:
  XWindow(::Display* display, ::Window id, ::Window foreignParent);
  void GrabInput(std::chrono::milliseconds patience);

  ::Display* display_;
  ::Window id_;
  ::Window foreignParent_;
  Cursor blankCursor_ = 0;
  Cursor arrowCursor_ = 0;
  bool keyboardGrabbed_ = false;
  bool pointerGrabbed_ = false;
  bool keptOnTop_ = false;
  std::optional<KeptColormap> keptColormap_;  // the full-screen saver's on an indexed visual
  bool gone_ = false;
};

}  // namespace emu::x11
