#include "platform/emu/wayland/wayland_display.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/emu/user/display_failure.h"
#include "platform/emu/user/input.h"
#include "platform/emu/user/window_table.h"

namespace emu::wayland {
namespace {

// The handle that stands for another process's saver window: no window of
// ours ever has it.
constexpr std::uint32_t kRunningSaverId = 0xFFFFFFF0u;

// The screen's pixels go out as XRGB.
constexpr gdi::PixelFormat kXrgb{0xFF0000, 0x00FF00, 0x0000FF};

std::string DisplayName(const char* name) {
  const char* chosen = name ? name : std::getenv("WAYLAND_DISPLAY");
  // An unset or empty variable falls back to "wayland-0", the default libwayland itself uses, so
  // that the lock file is named after the display really opened.
  return chosen && *chosen ? chosen : "wayland-0";
}

}  // namespace

std::unique_ptr<WaylandDisplay> WaylandDisplay::Open(const char* name, std::string* error) {
  std::unique_ptr<Connection> connection = Connection::Open(name, error);
  if (!connection) return nullptr;
  const Globals& g = connection->globals();
  // One of the three is enough, since each gives a kind of cover. On this and the next failure
  // error is written without a test, so it must not be null.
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

// The screen surface spans the outputs' layout (outputs.cpp).
WaylandDisplay::WaylandDisplay(std::unique_ptr<Connection> connection, const char* name)
    : connection_(std::move(connection)),
      wakeup_(connection_->fd()),
      name_(name ? name : ""),
      instanceLock_(DisplayName(name)) {
  TakeLayout(Layout());
  cursor_ = {size_.width / 2, size_.height / 2};
  wakeup_.Watch(keyboardCheck_.fd());
  connection_->SetOutputEvents(
      {[this](Output& output) { OutputChanged(output); }, [this](std::uint32_t gone) { OutputGone(gone); }});
  if (wl_seat* seat = connection_->BindSeat())
    seat_ = std::make_unique<Seat>(seat, static_cast<SeatEvents&>(*this));
  CheckConnection(connection_->Roundtrip());  // the seat's keyboard and pointer
}

WaylandDisplay::~WaylandDisplay() {
  // The guard goes first, while its covers still exist; the round trip below then makes sure that
  // the requests were handled before the connection closes.
  EndGuard();
  natives_.clear();
  connection_->Roundtrip();  // the compositor has taken the guards back
  // The seat releases its devices through the connection, so it goes while the connection is still
  // open.
  seat_.reset();
}

ScreenSize WaylandDisplay::Size() const { return size_; }

// Only top-level windows are shown: a Wayland client cannot place a surface
// inside another program's window.
void WaylandDisplay::CreateNativeWindow(const NativeWindowRequest& request) {
  if (!request.visible || request.foreignParent != 0) return;
  // Guard may create the session lock that CoverKindFor looks at, so it runs before any cover is
  // made. Only one window is guarded at a time, and guardedId_ 0 means none.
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

// A closed toplevel ends its window, as a closed window does.
void WaylandDisplay::DropClosedCovers() {
  // The ids are collected first, because destroying a window can reach DestroyNativeWindow and
  // erase from natives_, which would break the loop over it.
  std::vector<std::uint32_t> closing;
  for (auto& [id, native] : natives_) {
    std::erase_if(native.covers, [](const auto& entry) { return entry.second->closed(); });
    for (const auto& [name, cover] : native.covers) {
      if (cover->closeRequested()) {
        closing.push_back(id);
        // One request is enough: a window with covers on several outputs must be listed once, or
        // it would be destroyed twice.
        break;
      }
    }
  }
  for (std::uint32_t id : closing) win::DestroyWindow(ToHandle(id));
}

const std::uint32_t* WaylandDisplay::PaletteTable() {
  std::uint64_t generation = gdi::PaletteGeneration();
  // The table is packed again only when the palette's generation has moved on, so frames with an
  // unchanged palette reuse it.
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
  if (id == guardedId_) StartKeyboardCheck();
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
  FollowLayout();
  ReportPendingMotion();
  if (sessionLock_ && sessionLockRefused_) RebuildCovers();
  if (keyboardCheck_.Due()) TellWhereTheKeyboardIs();
  DropClosedCovers();
  CheckConnection(connection_->Flush());
  pumping_ = false;
}

// What is asked of a connection that failed is dropped until the run has ended.
void WaylandDisplay::CheckConnection(bool working) {
  if (!working) ReportDisplayFailure({connection_->Failure()});
}

WaylandDisplay::Native* WaylandDisplay::NativeOf(wl_surface* surface, Cover** which) {
  for (auto& [id, native] : natives_) {
    for (auto& [name, cover] : native.covers) {
      // A surface that belongs to no cover gives null, and which is then left untouched.
      if (cover->surface() != surface) continue;
      if (which) *which = cover.get();
      return &native;
    }
  }
  return nullptr;
}

void WaylandDisplay::Key(wl_surface* focus, win::UINT virtualKey, char32_t character, bool down, bool alt) {
  // The move came before the key, so it is reported first to keep the order in which things
  // happened.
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
  pointerOutput_ = cover->outputName();
  if (!cursorKnown_) cursorOffset_ = {cursor_.x - point.x, cursor_.y - point.y};
  cursorKnown_ = true;
  cursor_ = {point.x + cursorOffset_.x, point.y + cursorOffset_.y};
  motionPending_ = true;
  motionTarget_ = native->id;
}

// One report stands for a burst: the platform reads the position itself.
void WaylandDisplay::ReportPendingMotion() {
  if (!motionPending_) return;
  // Cleared before the report, so that a handler that leads back here does not report the same
  // move again.
  motionPending_ = false;
  ReportCursorMoved(ToHandle(motionTarget_));
}

void WaylandDisplay::TellNoForeignWindows(std::uint32_t id) {
  if (toldNoForeignWindows_ || id == kRunningSaverId) return;
  toldNoForeignWindows_ = true;
  std::string why = "no window " + std::to_string(id) +
                    " here: on Wayland a program cannot show itself inside another program's window "
                    "(a preview needs X11)";
  ReportDisplayFailure({why, kUnusableWindowExit});
}

bool WaylandDisplay::ForeignWindowRect(std::uint32_t id, win::RECT* screenRect) {
  // The lock is tested afresh at each call, so the handle stops working as soon as the other saver
  // ends. Its real rectangle is unknown, and the whole screen stands in for it.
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
  // Nothing is raised or sent: true only says that the other saver still holds the lock.
  return id == kRunningSaverId && instanceLock_.HeldByAnother();
}

int WaylandDisplay::CoverCount(std::uint32_t id) const {
  auto found = natives_.find(id);
  return found == natives_.end() ? 0 : static_cast<int>(found->second.covers.size());
}

int WaylandDisplay::FramesCommitted(std::uint32_t id) const {
  auto found = natives_.find(id);
  if (found == natives_.end()) return 0;
  int frames = 0;
  // The sum over the outputs, so one picture shown on two of them can count twice.
  for (const auto& [name, cover] : found->second.covers) frames += cover->framesCommitted();
  return frames;
}

namespace {

std::unique_ptr<emu::Display> OpenDisplay(const DisplayOpenOptions&, std::string* error) {
  return WaylandDisplay::Open(nullptr, error);
}

bool Answers() { return Connection::LastOpenReached(); }

}  // namespace

DisplayBackEnd BackEnd() { return {"wayland", "WAYLAND_DISPLAY", nullptr, OpenDisplay, nullptr, Answers}; }

}  // namespace emu::wayland
