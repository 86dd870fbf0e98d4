#include "platform/emu/x11/x11_display.h"

#include <string.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/emu/user/input.h"
#include "platform/emu/user/presentation.h"
#include "platform/emu/user/window_table.h"
#include "platform/emu/x11/foreign_window.h"
#include "platform/emu/x11/running_saver.h"
#include "platform/emu/x11/x_errors.h"

namespace emu::x11 {
namespace {

std::string Hex(unsigned long id) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%lx", id);
  return text;
}

MouseButton ButtonOf(unsigned int button) {
  if (button == Button2) return MouseButton::middle;
  return button == Button3 ? MouseButton::right : MouseButton::left;
}

}  // namespace

std::unique_ptr<X11Display> X11Display::Open(const char* name, std::string* error,
                                             const PresenterOptions& presenters) {
  std::unique_ptr<Connection> connection = Connection::Open(name, error);
  if (!connection) return nullptr;
  std::optional<VisualChoice> visual = ChooseVisual(connection->display(), connection->screen(), error);
  if (!visual) return nullptr;
  return std::unique_ptr<X11Display>(new X11Display(std::move(connection), *visual, presenters));
}

// The loop is woken by the X connection, by signals and by events read
// ahead by Xlib.
X11Display::X11Display(std::unique_ptr<Connection> connection, const VisualChoice& visual,
                       const PresenterOptions& presenters)
    : connection_(std::move(connection)),
      visual_(visual),
      presenters_(connection_->display(), presenters),
      translator_(connection_->display()),
      wakeup_(connection_->fd()) {}

X11Display::~X11Display() {
  natives_.clear();
  ReleaseVisual(connection_->display(), visual_);
}

// An invisible window can never be shown (the platform has no call for it
// here), so it gets no X window at all.
void X11Display::CreateNativeWindow(const NativeWindowRequest& request) {
  if (!request.visible) return;
  VisualChoice visual = visual_;
  ::Window parent = ParentOf(request);
  std::unique_ptr<XWindow> window = parent != 0 ? MakeChild(request, parent, &visual) : MakeTopLevel(request);
  if (!window) return;
  window->ShowCursor(cursorVisible_);
  std::unique_ptr<WindowPresenter> presenter = presenters_.ForWindow(window->id(), visual);
  natives_[request.id] = Native{request.id, std::move(window), std::move(presenter), false, request, visual};
}

// A foreign window's child; under the locker, the full-screen window too.
::Window X11Display::ParentOf(const NativeWindowRequest& request) const {
  if (request.foreignParent == 0 && request.topmost && locker_) return locker_->cover();
  return request.foreignParent;
}

std::unique_ptr<XWindow> X11Display::MakeChild(const NativeWindowRequest& request, ::Window parent,
                                               VisualChoice* visual) {
  WindowIdentity identity{request.title.c_str(), request.className.c_str()};
  *visual = ChildVisual(connection_->display(), parent, visual_);
  std::unique_ptr<XWindow> window = CreateChildOf(parent, request.screenRect, *visual, identity);
  if (!window) {
    lostParents_.push_back(parent);
  } else if (parent != request.foreignParent) {  // it covers the screen, inside the locker's cover
    window->KeepColormapInstalled(*visual);
    locker_->NameWindow(window->id());
  }
  return window;
}

std::unique_ptr<XWindow> X11Display::MakeTopLevel(const NativeWindowRequest& request) {
  WindowIdentity identity{request.title.c_str(), request.className.c_str()};
  std::optional<std::chrono::milliseconds> grab;
  if (request.topmost) grab = kGrabPatience;
  std::unique_ptr<XWindow> window =
      XWindow::CreateTopLevel(*connection_, visual_, request.screenRect, identity, grab);
  // A second start finds the full-screen saver from the moment it covers the
  // screen, not only once its presenter is ready (an EGL one takes a while).
  if (request.topmost) ClaimRunningSaver(connection_->display(), connection_->screen(), window->id());
  return window;
}

void X11Display::DestroyNativeWindow(std::uint32_t id) {
  auto found = natives_.find(id);
  if (found == natives_.end()) return;
  presenters_.Retire(*found->second.presenter);
  natives_.erase(found);
}

// Where a child of parent at screenRect lies in the parent; none when the parent is gone.
std::optional<win::RECT> X11Display::InParent(::Window parent, const win::RECT& screenRect) {
  std::optional<win::RECT> place = ForeignScreenRect(connection_->display(), parent);
  if (!place) return std::nullopt;
  return win::RECT{screenRect.left - place->left, screenRect.top - place->top, screenRect.right - place->left,
                   screenRect.bottom - place->top};
}

// A window the saver was given but cannot use ends the run with a message.
std::unique_ptr<XWindow> X11Display::CreateChildOf(::Window parent, const win::RECT& screenRect,
                                                   const VisualChoice& visual,
                                                   const WindowIdentity& identity) {
  std::optional<win::RECT> area = InParent(parent, screenRect);
  std::string why = "no such window";
  std::unique_ptr<XWindow> window;
  if (area) window = XWindow::CreateChild(*connection_, visual, parent, *area, identity, &why);
  if (!window) {
    ReportDisplayFailure(
        {"cannot show the saver in window " + Hex(parent) + ": " + why, kUnusableWindowExit});
  }
  return window;
}

// It follows the screen or its host's window. A presenter is made for its
// new size: the GL ES one cannot take another.
void X11Display::MoveNativeWindow(std::uint32_t id, const win::RECT& screenRect) {
  auto found = natives_.find(id);
  if (found == natives_.end()) return;
  Native& native = found->second;
  native.request.screenRect = screenRect;
  ::Window parent = native.window->foreignParent();
  std::optional<win::RECT> area = parent ? InParent(parent, screenRect) : screenRect;
  if (!area) return;  // the host's window is going: its DestroyNotify follows
  native.window->MoveResize(*area);
  presenters_.Retire(*native.presenter);
  native.presenter.reset();
  native.presenter = presenters_.ForWindow(native.window->id(), native.visual);
}

// A presenter that can no longer show the window hands the frame over at once.
void X11Display::Present(std::uint32_t id, gdi::Surface& screen, const win::RECT& screenRect) {
  auto found = natives_.find(id);
  if (found == natives_.end()) return;
  Native& native = found->second;
  native.window->ReinstallLostColormap();
  Frame frame{&screen, screenRect};
  native.presenter->Present(frame);
  if (native.presenter->lost()) {
    native.presenter = presenters_.Replace(*native.presenter, native.window->id(), native.visual);
    native.presenter->Present(frame);
  }
  WakeIfEventsQueued();
}

// The display's refresh: the pace of frames is gdi::FrameWait's.
std::uint32_t X11Display::FrameIntervalMs() const {
  const int rate = connection_->refreshRate();
  return static_cast<std::uint32_t>((1000 + rate - 1) / rate);
}

void X11Display::ShowCursor(bool visible) {
  cursorVisible_ = visible;
  for (auto& [id, native] : natives_) native.window->ShowCursor(visible);
}

bool X11Display::CursorPosition(win::POINT* screen) {
  *screen = connection_->PointerPosition();
  WakeIfEventsQueued();
  return true;
}

void X11Display::PumpEvents() {
  if (pumping_) return;  // a window's destruction may pump again
  pumping_ = true;
  wakeup_.Drain();
  TakeLockerInput();
  std::vector<::Window> lost;
  lost.swap(lostParents_);
  for (::Window parent : lost) ReportForeignWindowGone(static_cast<std::uint32_t>(parent));
  ::Display* display = connection_->display();
  while (connection_->EventsWaiting()) {
    XEvent event;
    XNextEvent(display, &event);
    Handle(event);
    explicit_bzero(&event, sizeof event);
  }
  ReportPendingMotion();
  CheckErrors(display);
  pumping_ = false;
}

bool X11Display::IsForeignParent(::Window window) {
  for (const auto& [id, native] : natives_)
    if (native.window->foreignParent() == window) return true;
  return false;
}

// RandR resizes the root window; a host may resize the window it gave us.
void X11Display::FollowConfigure(XEvent& event) {
  ::Window window = event.xconfigure.window;
  if (connection_->FollowScreenSize(event)) ReportScreenResized();
  if (IsForeignParent(window)) ReportForeignWindowMoved(static_cast<std::uint32_t>(window));
}

void X11Display::Handle(XEvent& event) {
  if (event.type == ConfigureNotify) FollowConfigure(event);
  for (auto& [id, native] : natives_) {
    if (native.presenter->HandleEvent(event)) return;
  }
  if (event.type == ColormapNotify) {
    if (Native* native = NativeOf(event.xcolormap.window))
      native->window->NoteColormapChange(event.xcolormap);
    return;
  }
  TranslatedEvent translated = translator_.Translate(event);
  Native* native = NativeOf(translated.window);
  win::HWND target = native ? ToHandle(native->id) : nullptr;
  using Kind = TranslatedEvent::Kind;
  if (translated.kind != Kind::kMotion) ReportPendingMotion();
  switch (translated.kind) {
    case Kind::kKey:
      if (target)
        ReportKey(translated.virtualKey, translated.character, translated.down, translated.alt, target);
      break;
    case Kind::kButton:
      if (target) ReportButton(ButtonOf(translated.button), translated.down, target);
      break;
    case Kind::kMotion:  // the platform reads the position itself: one report stands for a burst
      motionPending_ = target != nullptr;
      motionTarget_ = target;
      break;
    case Kind::kExposed:
      if (native) HandleExposed(*native);
      break;
    case Kind::kDestroyed:
      HandleDestroyed(translated.window);
      break;
    case Kind::kObscured:
      if (native && native->window->keptOnTop()) native->window->Raise();
      break;
    case Kind::kNone:
      break;
  }
  explicit_bzero(&translated, sizeof translated);  // no typed character stays on the stack
}

// Mapping exposes a new window at once; the platform has erased and painted
// it already, so it only needs showing.
void X11Display::HandleExposed(Native& native) {
  native.presenter->Invalidate();
  if (!native.mapExposed) {
    native.mapExposed = true;
    RequestPresentation();
    return;
  }
  ReportExposed(native.id);
}

// Our own windows go only through DestroyNativeWindow, which forgets them
// first: one still known was destroyed by another client, unless it went
// with the host's window it lived in.
void X11Display::HandleDestroyed(::Window window) {
  Native* native = NativeOf(window);
  if (native == nullptr) {
    ReportForeignWindowGone(static_cast<std::uint32_t>(window));  // a preview's parent
    return;
  }
  native->window->MarkGone();
  ::Window parent = native->window->foreignParent();
  std::uint32_t id = native->id;
  if (parent != 0 && !ForeignClientRect(connection_->display(), parent)) {
    ReportForeignWindowGone(static_cast<std::uint32_t>(parent));
    return;
  }
  ReportDisplayFailure({"the saver's window " + Hex(window) + " was destroyed by another client"});
  win::DestroyWindow(ToHandle(id));
}

void X11Display::RunUnderLocker(::Window cover, int inputFd) {
  locker_ = std::make_unique<LockerLink>(connection_->display(), cover, inputFd);
  wakeup_.Watch(inputFd);
}

// The locker passes on the input it holds the grabs for; once it is gone
// there is none.
void X11Display::TakeLockerInput() {
  if (!locker_ || locker_->closed()) return;
  while (std::optional<XEvent> event = locker_->NextEvent()) {
    Handle(*event);
    explicit_bzero(&*event, sizeof *event);
  }
  if (locker_->closed()) wakeup_.Unwatch(locker_->fd());
}

void X11Display::ReportPendingMotion() {
  if (!motionPending_) return;
  motionPending_ = false;
  ReportCursorMoved(motionTarget_);
}

// Xlib may read events ahead while answering a request; the loop must not
// sleep on the connection while they wait in Xlib's queue.
void X11Display::WakeIfEventsQueued() {
  if (XEventsQueued(connection_->display(), QueuedAlready) > 0) wakeup_.Wake();
}

X11Display::Native* X11Display::NativeOf(::Window window) {
  for (auto& [id, native] : natives_) {
    if (native.window->id() == window) return &native;
  }
  return nullptr;
}

::Window X11Display::XWindowOf(std::uint32_t id) const {
  auto found = natives_.find(id);
  return found == natives_.end() ? 0 : found->second.window->id();
}

bool X11Display::ForeignWindowRect(std::uint32_t id, win::RECT* screenRect) {
  std::optional<win::RECT> area = ForeignScreenRect(connection_->display(), id);
  if (!area) return false;
  *screenRect = *area;
  return true;
}

// Across processes only the full-screen saver is looked for: the one that
// runs, as running_saver.h knows it, whatever other windows look like it.
std::uint32_t X11Display::FindForeignWindow(const char* className, const char* title) {
  ::Display* display = connection_->display();
  ::Window running = RunningSaver(display, connection_->screen());
  if (running == 0 || NativeOf(running) != nullptr || !WindowHasIdentity(display, running, className, title))
    return 0;
  return static_cast<std::uint32_t>(running);
}

bool X11Display::ActivateForeignWindow(std::uint32_t id) {
  return ActivateWindow(connection_->display(), id);
}

namespace {

// $DISPLAY, the saver shown as QUELLIX_PRESENTER asks.
std::unique_ptr<emu::Display> OpenDisplay(const DisplayOpenOptions& options, std::string* error) {
  std::optional<PresenterRequest> presenter = ParsePresenterRequest(std::getenv("QUELLIX_PRESENTER"), error);
  if (!presenter) return nullptr;
  std::unique_ptr<X11Display> display = X11Display::Open(nullptr, error, {*presenter, options.verbose});
  if (display && options.lockerCover != 0) display->RunUnderLocker(options.lockerCover, options.lockerInput);
  return display;
}

bool CheckSettings(std::string* problem) {
  return ParsePresenterRequest(std::getenv("QUELLIX_PRESENTER"), problem).has_value();
}

}  // namespace

DisplayBackEnd BackEnd() { return {"x11", "DISPLAY", "--x11", OpenDisplay, CheckSettings}; }

}  // namespace emu::x11
