#include "platform/emu/wayland/wayland_display.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/emu/user/display_failure.h"
#include "platform/emu/user/input.h"
#include "platform/emu/user/window_table.h"
#include "platform/emu/wayland/inhibitor_probe.h"

namespace emu::wayland {
namespace {

// The handle that stands for another process's saver window: no window of
// ours ever has it.
constexpr std::uint32_t kRunningSaverId = 0xFFFFFFF0u;

// The screen's pixels go out as XRGB.
constexpr gdi::PixelFormat kXrgb{0xFF0000, 0x00FF00, 0x0000FF};

constexpr const char* kInhibitorHeld =
    "another program holds the compositor's input inhibitor (a screen locker?): the saver runs without it";
constexpr const char* kNoGuard =
    "the compositor offers neither an input inhibitor nor a session lock: its own key bindings still work "
    "while the saver runs";
constexpr const char* kOnlyAWindow =
    "the compositor offers neither the layer shell nor a session lock: the saver runs as a full-screen "
    "window, and input may reach other windows";

void Warn(const char* text) { std::fprintf(stderr, "quellix: %s\n", text); }

win::RECT Offset(win::RECT rect, win::POINT by) {
  return {rect.left + by.x, rect.top + by.y, rect.right + by.x, rect.bottom + by.y};
}

std::string DisplayName(const char* name) {
  const char* chosen = name ? name : std::getenv("WAYLAND_DISPLAY");
  return chosen && *chosen ? chosen : "wayland-0";
}

}  // namespace

std::unique_ptr<WaylandDisplay> WaylandDisplay::Open(const char* name, std::string* error) {
  std::unique_ptr<Connection> connection = Connection::Open(name, error);
  if (!connection) return nullptr;
  const Globals& g = connection->globals();
  if (!g.layerShell && !g.sessionLockManager && !g.wmBase) {
    *error = "the Wayland compositor offers no way to show a full-screen surface";
    return nullptr;
  }
  const auto& outputs = connection->outputs();
  if (std::none_of(outputs.begin(), outputs.end(), [](const auto& entry) { return entry.second->ready(); })) {
    *error = "the Wayland compositor shows no output";
    return nullptr;
  }
  return std::unique_ptr<WaylandDisplay>(new WaylandDisplay(std::move(connection), name));
}

// The screen surface spans the outputs' layout as it is at the start.
WaylandDisplay::WaylandDisplay(std::unique_ptr<Connection> connection, const char* name)
    : connection_(std::move(connection)),
      wakeup_(connection_->fd()),
      name_(name ? name : ""),
      instanceLock_(DisplayName(name)) {
  win::RECT layout{0x7FFFFFFF, 0x7FFFFFFF, -0x7FFFFFFF, -0x7FFFFFFF};
  for (const auto& [id, output] : connection_->outputs()) {
    if (!output->ready()) continue;
    win::RECT r = output->rect();
    layout = {std::min(layout.left, r.left), std::min(layout.top, r.top), std::max(layout.right, r.right),
              std::max(layout.bottom, r.bottom)};
  }
  origin_ = {layout.left, layout.top};
  size_ = {layout.right - layout.left, layout.bottom - layout.top};
  cursor_ = {size_.width / 2, size_.height / 2};
  connection_->SetOutputEvents(
      {[this](Output& output) { OutputChanged(output); }, [this](std::uint32_t gone) { OutputGone(gone); }});
  if (wl_seat* seat = connection_->BindSeat())
    seat_ = std::make_unique<Seat>(seat, static_cast<SeatEvents&>(*this));
  CheckConnection(connection_->Roundtrip());  // the seat's keyboard and pointer
}

WaylandDisplay::~WaylandDisplay() {
  EndGuard();
  natives_.clear();
  connection_->Roundtrip();  // the compositor has taken the guards back
  seat_.reset();
}

ScreenSize WaylandDisplay::Size() const { return size_; }

// Only top-level windows are shown: a Wayland client cannot place a surface
// inside another program's window.
void WaylandDisplay::CreateNativeWindow(const NativeWindowRequest& request) {
  if (!request.visible || request.foreignParent != 0) return;
  if (request.topmost && guardedId_ == 0) Guard(request);
  Native& native = natives_[request.id];
  native = Native{request.id, request.title, request.screenRect, {}};
  for (const auto& [name, output] : connection_->outputs()) {
    if (output->ready()) CoverOutput(native, *output);
  }
  CheckConnection(connection_->Flush());
}

// The session is unlocked before its lock surfaces go.
void WaylandDisplay::DestroyNativeWindow(std::uint32_t id) {
  if (id == guardedId_) EndGuard();
  natives_.erase(id);
  CheckConnection(connection_->Flush());
}

// The full-screen saver keeps input to itself: with the input inhibitor
// (free unless a screen locker holds it), else with a session lock.
void WaylandDisplay::Guard(const NativeWindowRequest& request) {
  guardedId_ = request.id;
  instanceLock_.Take(request.className, request.title);
  const Globals& g = connection_->globals();
  bool heldElsewhere = false;
  if (g.inputInhibitManager && g.layerShell) {
    if (InputInhibitorFree(name_.empty() ? nullptr : name_.c_str())) {
      inhibitor_ = zwlr_input_inhibit_manager_v1_get_inhibitor(g.inputInhibitManager);
      return;
    }
    heldElsewhere = true;
    Warn(kInhibitorHeld);
  }
  if (g.sessionLockManager) {
    static const ext_session_lock_v1_listener listener{SessionLocked, SessionLockFinished};
    sessionLock_ = ext_session_lock_manager_v1_lock(g.sessionLockManager);
    ext_session_lock_v1_add_listener(sessionLock_, &listener, this);
  } else if (!heldElsewhere) {
    Warn(g.layerShell ? kNoGuard : kOnlyAWindow);
  }
}

void WaylandDisplay::EndGuard() {
  if (inhibitor_) zwlr_input_inhibitor_v1_destroy(inhibitor_);
  inhibitor_ = nullptr;
  if (sessionLock_ && sessionLocked_) {
    ext_session_lock_v1_unlock_and_destroy(sessionLock_);
    connection_->Roundtrip();  // unlocked for sure before the process may end
  } else if (sessionLock_) {
    ext_session_lock_v1_destroy(sessionLock_);
  }
  sessionLock_ = nullptr;
  sessionLocked_ = false;
  instanceLock_.Release();
  guardedId_ = 0;
}

CoverKind WaylandDisplay::CoverKindFor(std::uint32_t id) const {
  if (id == guardedId_ && sessionLock_ && !sessionLockRefused_) return CoverKind::kLockSurface;
  return connection_->globals().layerShell ? CoverKind::kLayer : CoverKind::kToplevel;
}

void WaylandDisplay::CoverOutput(Native& native, const Output& output) {
  native.covers[output.name()] = std::make_unique<Cover>(connection_->globals(), output,
                                                         CoverKindFor(native.id), sessionLock_, native.title);
}

// A new output is covered too; the compositor resizes the covers of one that changed.
void WaylandDisplay::OutputChanged(const Output& output) {
  for (auto& [id, native] : natives_) {
    if (native.covers.count(output.name()) == 0) CoverOutput(native, output);
  }
}

void WaylandDisplay::OutputGone(std::uint32_t name) {
  for (auto& [id, native] : natives_) native.covers.erase(name);
}

// A compositor that refuses the session lock (another client holds one)
// still gets the saver, on layer surfaces or full-screen windows.
void WaylandDisplay::RebuildCovers() {
  ext_session_lock_v1_destroy(sessionLock_);
  sessionLock_ = nullptr;
  Warn("the compositor refused the session lock: the saver runs without it");
  for (auto& [id, native] : natives_) {
    native.covers.clear();
    for (const auto& [name, output] : connection_->outputs()) {
      if (output->ready()) CoverOutput(native, *output);
    }
  }
}

// A closed toplevel ends its window, as a closed window does.
void WaylandDisplay::DropClosedCovers() {
  std::vector<std::uint32_t> closing;
  for (auto& [id, native] : natives_) {
    std::erase_if(native.covers, [](const auto& entry) { return entry.second->closed(); });
    for (const auto& [name, cover] : native.covers) {
      if (cover->closeRequested()) {
        closing.push_back(id);
        break;
      }
    }
  }
  for (std::uint32_t id : closing) win::DestroyWindow(ToHandle(id));
}

win::RECT WaylandDisplay::SourceOf(const Output& output, const win::RECT& window) const {
  win::RECT place = Offset(output.rect(), {-origin_.x, -origin_.y});
  bool inside = place.left >= window.left && place.left < window.right && place.top >= window.top &&
                place.top < window.bottom;
  // An output added beyond the layout shows the window from its corner.
  win::POINT at = inside ? win::POINT{place.left, place.top} : win::POINT{window.left, window.top};
  return {at.x, at.y, window.right, window.bottom};
}

const std::uint32_t* WaylandDisplay::PaletteTable() {
  std::uint64_t generation = gdi::PaletteGeneration();
  if (!tableFilled_ || tablePalette_ != generation) gdi::PackSystemPalette(kXrgb, paletteTable_);
  tableFilled_ = true;
  tablePalette_ = generation;
  return paletteTable_;
}

void WaylandDisplay::Present(std::uint32_t id, gdi::Surface& screen, const win::RECT& screenRect) {
  auto found = natives_.find(id);
  if (found == natives_.end()) return;
  Native& native = found->second;
  native.rect = screenRect;
  const std::uint32_t* table = PaletteTable();
  for (auto& [name, cover] : native.covers) {
    auto output = connection_->outputs().find(name);
    if (output == connection_->outputs().end()) continue;
    cover->Present(screen, SourceOf(*output->second, screenRect), table, tablePalette_);
  }
  CheckConnection(connection_->Flush());
}

// The fastest output's refresh (60 Hz where none says): the pace of frames
// is gdi::FrameWait's, and each surface's frame callbacks hold it back further.
std::uint32_t WaylandDisplay::FrameIntervalMs() const {
  int fastest = 0;
  for (const auto& [name, output] : connection_->outputs())
    fastest = std::max(fastest, output->refreshMilliHz());
  const int rate = fastest > 0 ? std::max((fastest + 500) / 1000, 1) : 60;
  return static_cast<std::uint32_t>((1000 + rate - 1) / rate);
}

void WaylandDisplay::ShowCursor(bool visible) {
  if (seat_) seat_->ShowCursor(visible);
  CheckConnection(connection_->Flush());
}

bool WaylandDisplay::CursorPosition(win::POINT* screen) {
  *screen = cursor_;
  return true;
}

void WaylandDisplay::PumpEvents() {
  if (pumping_) return;  // a window's destruction may pump again
  pumping_ = true;
  wakeup_.Drain();
  CheckConnection(connection_->Dispatch());
  ReportPendingMotion();
  if (sessionLock_ && sessionLockRefused_) RebuildCovers();
  DropClosedCovers();
  CheckConnection(connection_->Flush());
  pumping_ = false;
  emu::ActOnSignals(natives_);
}

void WaylandDisplay::CheckConnection(bool working) {
  if (working) return;
  std::fprintf(stderr, "quellix: %s\n", connection_->Failure().c_str());
  std::exit(kDisplayFailureExit);
}

WaylandDisplay::Native* WaylandDisplay::NativeOf(wl_surface* surface, Cover** which) {
  for (auto& [id, native] : natives_) {
    for (auto& [name, cover] : native.covers) {
      if (cover->surface() != surface) continue;
      if (which) *which = cover.get();
      return &native;
    }
  }
  return nullptr;
}

void WaylandDisplay::Key(wl_surface* focus, win::UINT virtualKey, char32_t character, bool down, bool alt) {
  ReportPendingMotion();
  if (Native* native = NativeOf(focus)) ReportKey(virtualKey, character, down, alt, ToHandle(native->id));
}

void WaylandDisplay::Button(wl_surface* surface, MouseButton button, bool down) {
  ReportPendingMotion();
  if (Native* native = NativeOf(surface)) ReportButton(button, down, ToHandle(native->id));
}

// Wayland tells a client where the pointer is only over its own surfaces.
// The platform asked where it was before any of them were shown, so the
// first position learnt stands for that answer, and later ones move from it.
void WaylandDisplay::PointerAt(wl_surface* surface, double x, double y) {
  Cover* cover = nullptr;
  Native* native = NativeOf(surface, &cover);
  if (native == nullptr) return;
  auto output = connection_->outputs().find(cover->outputName());
  if (output == connection_->outputs().end()) return;
  win::RECT source = SourceOf(*output->second, native->rect);
  win::POINT point{source.left + static_cast<win::LONG>(x), source.top + static_cast<win::LONG>(y)};
  if (!cursorKnown_) cursorOffset_ = {cursor_.x - point.x, cursor_.y - point.y};
  cursorKnown_ = true;
  cursor_ = {point.x + cursorOffset_.x, point.y + cursorOffset_.y};
  motionPending_ = true;
  motionTarget_ = native->id;
}

// One report stands for a burst: the platform reads the position itself.
void WaylandDisplay::ReportPendingMotion() {
  if (!motionPending_) return;
  motionPending_ = false;
  ReportCursorMoved(ToHandle(motionTarget_));
}

void WaylandDisplay::SessionLocked(void* data, ext_session_lock_v1*) {
  static_cast<WaylandDisplay*>(data)->sessionLocked_ = true;
}

void WaylandDisplay::SessionLockFinished(void* data, ext_session_lock_v1*) {
  static_cast<WaylandDisplay*>(data)->sessionLockRefused_ = true;
}

void WaylandDisplay::TellNoForeignWindows(std::uint32_t id) {
  if (toldNoForeignWindows_ || id == kRunningSaverId) return;
  toldNoForeignWindows_ = true;
  std::fprintf(stderr,
               "quellix: no window %u here: on Wayland a program cannot show itself inside another program's "
               "window (a preview needs X11)\n",
               id);
}

bool WaylandDisplay::ForeignWindowRect(std::uint32_t id, win::RECT* screenRect) {
  if (id == kRunningSaverId && instanceLock_.HeldByAnother()) {
    *screenRect = {0, 0, size_.width, size_.height};
    return true;
  }
  TellNoForeignWindows(id);
  return false;
}

std::uint32_t WaylandDisplay::FindForeignWindow(const char* className, const char* title) {
  return instanceLock_.HeldByAnother(className, title) ? kRunningSaverId : 0;
}

bool WaylandDisplay::ActivateForeignWindow(std::uint32_t id) {
  return id == kRunningSaverId && instanceLock_.HeldByAnother();
}

bool WaylandDisplay::PostToForeignWindow(std::uint32_t, win::UINT, win::WPARAM, win::LPARAM) { return false; }

int WaylandDisplay::CoverCount(std::uint32_t id) const {
  auto found = natives_.find(id);
  return found == natives_.end() ? 0 : static_cast<int>(found->second.covers.size());
}

int WaylandDisplay::FramesCommitted(std::uint32_t id) const {
  auto found = natives_.find(id);
  if (found == natives_.end()) return 0;
  int frames = 0;
  for (const auto& [name, cover] : found->second.covers) frames += cover->framesCommitted();
  return frames;
}

WaylandDisplay* UseWaylandDisplay(std::string* error) {
  std::unique_ptr<WaylandDisplay> display = WaylandDisplay::Open(nullptr, error);
  WaylandDisplay* opened = display.get();
  if (opened) UseDisplay(std::move(display));
  return opened;
}

}  // namespace emu::wayland
