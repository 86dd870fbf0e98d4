/*
 * Creates, names, maps and destroys the X windows the saver is shown in, either on the root with
 * optional input grabs or inside another client's window. Both factories go through MakeWindow and
 * NameWindow, map the window, and wrap its id in an XWindow that owns it and its two cursors. The
 * grab flags let TryGrabs be repeated without asking again for what is held. Once MarkGone has set
 * gone_, the destructor, ShowCursor, MoveResize and ReinstallLostColormap send no more requests
 * about the window.
 */
#include "platform/emu/x11/x_window.h"

#include <X11/Xutil.h>
#include <X11/cursorfont.h>

#include <thread>

#include "platform/emu/x11/foreign_window.h"
#include "platform/emu/x11/x_errors.h"

namespace emu::x11 {
namespace {

constexpr long kInputEvents =
    KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
constexpr long kWindowEvents = kInputEvents | ExposureMask | StructureNotifyMask | ColormapChangeMask;
constexpr auto kGrabRetry = std::chrono::milliseconds(50);

// Override-redirect keeps a window manager from framing or moving the window.
::Window MakeWindow(::Display* display, const VisualChoice& visual, ::Window parent, const win::RECT& area,
                    bool overrideRedirect, long events) {
  XSetWindowAttributes attributes{};
  attributes.background_pixel = 0;  // black, in both the true-colour and the palette's colormap
  // A border pixel and a colormap must be given: the defaults copy the parent's, which is a
  // BadMatch when the visual or depth differs from the parent's.
  attributes.border_pixel = 0;
  attributes.colormap = visual.colormap;
  attributes.override_redirect = overrideRedirect ? True : False;
  attributes.event_mask = events;
  unsigned long mask = CWBackPixel | CWBorderPixel | CWColormap | CWOverrideRedirect | CWEventMask;
  // Right and bottom are exclusive: 100..740 is 640 wide. The server answers a zero width or
  // height with BadValue.
  return XCreateWindow(display, parent, area.left, area.top, static_cast<unsigned>(area.right - area.left),
                       static_cast<unsigned>(area.bottom - area.top), 0, visual.depth, InputOutput,
                       visual.visual, mask, &attributes);
}

void NameWindow(::Display* display, ::Window window, const WindowIdentity& identity) {
  XStoreName(display, window, identity.title);
  XClassHint hint{const_cast<char*>("quellix"), const_cast<char*>(identity.className)};
  XSetClassHint(display, window, &hint);
}

Cursor MakeBlankCursor(::Display* display, ::Window window) {
  static const char kNoBits[1] = {0};
  Pixmap empty = XCreateBitmapFromData(display, window, kNoBits, 1, 1);
  XColor black{};
  // The single clear bit serves as shape and mask alike, so no pixel of the cursor is drawn. The
  // server allows the pixmap to be freed as soon as the cursor exists.
  Cursor cursor = XCreatePixmapCursor(display, empty, empty, &black, &black, 0, 0);
  XFreePixmap(display, empty);
  return cursor;
}

}  // namespace

XWindow::XWindow(::Display* display, ::Window id, ::Window foreignParent)
    : display_(display),
      id_(id),
      foreignParent_(foreignParent),
      blankCursor_(MakeBlankCursor(display, id)),
      arrowCursor_(XCreateFontCursor(display, XC_left_ptr)) {}

std::unique_ptr<XWindow> XWindow::CreateTopLevel(const Connection& connection, const VisualChoice& visual,
                                                 const win::RECT& area, const WindowIdentity& identity,
                                                 std::optional<std::chrono::milliseconds> grabPatience) {
  ::Display* display = connection.display();
  long events = kWindowEvents | (grabPatience ? VisibilityChangeMask | FocusChangeMask : 0);
  ::Window id = MakeWindow(display, visual, connection.root(), area, true, events);
  NameWindow(display, id, identity);
  // Mapping comes before the grabs, since grabbing for a window that is not viewable fails with
  // GrabNotViewable.
  XMapRaised(display, id);
  std::unique_ptr<XWindow> window(new XWindow(display, id, 0));
  if (!grabPatience) return window;
  window->keptOnTop_ = true;
  // No window manager installs the colormap of a window it does not manage.
  window->KeepColormapInstalled(visual);
  window->GrabInput(*grabPatience);
  ErrorTrap trap(display);  // focus is a courtesy for when the keyboard grab failed
  XSetInputFocus(display, id, RevertToPointerRoot, CurrentTime);
  return window;
}

std::unique_ptr<XWindow> XWindow::CreateChild(const Connection& connection, const VisualChoice& visual,
                                              ::Window parent, const win::RECT& area,
                                              const WindowIdentity& identity, std::string* why) {
  ::Display* display = connection.display();
  XWindowAttributes attributes{};
  if (!ForeignAttributes(display, parent, &attributes) || !WatchForeignWindow(display, parent)) {
    *why = "no such window";
    return nullptr;
  }
  // An InputOnly window cannot have an InputOutput child; testing it here gives a plainer reason
  // than the server's BadMatch.
  if (attributes.c_class == InputOnly) {
    *why = "it is an input-only window, which shows nothing";
    return nullptr;
  }
  // A child of the root is a top-level window: keep window managers off it.
  bool topLevel = parent == connection.root();
  ErrorTrap trap(display);  // the parent may be destroyed at any moment
  ::Window id = MakeWindow(display, visual, parent, area, topLevel, kWindowEvents);
  // XCreateWindow returns an id without waiting for the server, so only the round trip in Finish
  // tells whether the window exists. The trap lives on to the return, covering the naming and
  // mapping too, but their errors do not make the call fail.
  if (int error = trap.Finish(); error != Success) {
    *why = ErrorText(display, error);
    return nullptr;
  }
  NameWindow(display, id, identity);
  XMapRaised(display, id);
  // A host installs its window's colormap at most; ours must be installed too.
  if (visual.indexed) XInstallColormap(display, visual.colormap);
  return std::unique_ptr<XWindow>(new XWindow(display, id, parent));
}

XWindow::~XWindow() {
  // A window the server has already destroyed would answer XDestroyWindow with BadWindow. The
  // cursors are resources of their own and are freed either way.
  if (!gone_) {
    XUngrabKeyboard(display_, CurrentTime);
    XUngrabPointer(display_, CurrentTime);
    XDestroyWindow(display_, id_);
  }
  XFreeCursor(display_, blankCursor_);
  XFreeCursor(display_, arrowCursor_);
  XFlush(display_);
}

void XWindow::ShowCursor(bool shown) {
  if (gone_) return;
  XDefineCursor(display_, id_, shown ? arrowCursor_ : blankCursor_);
  XFlush(display_);
}

void XWindow::KeepColormapInstalled(const VisualChoice& visual) {
  // A second call keeps the first KeptColormap. On a visual that is not indexed it stays empty,
  // which turns NoteColormapChange and ReinstallLostColormap into no-ops.
  if (visual.indexed && !keptColormap_) keptColormap_.emplace(display_, visual.colormap);
}

void XWindow::MoveResize(const win::RECT& area) {
  if (gone_) return;
  XMoveResizeWindow(display_, id_, area.left, area.top, static_cast<unsigned>(area.right - area.left),
                    static_cast<unsigned>(area.bottom - area.top));
}

void XWindow::NoteColormapChange(const XColormapEvent& event) {
  if (keptColormap_) keptColormap_->Note(event);
}

void XWindow::ReinstallLostColormap() {
  if (keptColormap_ && !gone_) keptColormap_->Reinstall();
}

void XWindow::MarkGone() {
  gone_ = true;
  // The flag stops later requests; this covers errors still to come from those already sent.
  ForgetResource(id_);
}

// Another client (a menu, a locker) may hold a grab for a moment; without one
// the saver still runs and closes on the input that reaches it.
void XWindow::GrabInput(std::chrono::milliseconds patience) {
  auto deadline = std::chrono::steady_clock::now() + patience;
  // The deadline is looked at only after a failed try, so even zero patience gets one. With 1000
  // ms and 50 ms pauses there are about 20 tries, and the calling thread blocks meanwhile.
  while (TryGrabs() != GrabSuccess && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(kGrabRetry);
}

int XWindow::TryGrabs() {
  // A grab already held keeps GrabSuccess here and is not requested again. If the keyboard
  // succeeds and the pointer is AlreadyGrabbed, that is the result, and the next call tries the
  // pointer alone.
  int keyboard = GrabSuccess, pointer = GrabSuccess;
  if (!keyboardGrabbed_) {
    keyboard = XGrabKeyboard(display_, id_, True, GrabModeAsync, GrabModeAsync, CurrentTime);
    keyboardGrabbed_ = keyboard == GrabSuccess;
  }
  if (!pointerGrabbed_) {
    // The two None arguments leave the pointer unconfined and the window's own cursor showing, so
    // ShowCursor still takes effect during the grab.
    pointer = XGrabPointer(display_, id_, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                           GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    pointerGrabbed_ = pointer == GrabSuccess;
  }
  return keyboard != GrabSuccess ? keyboard : pointer;
}

}  // namespace emu::x11
