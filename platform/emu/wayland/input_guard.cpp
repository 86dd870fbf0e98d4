// What keeps input to the full-screen saver on Wayland, by what the
// compositor offers and whether the password is on (SPI_SCREENSAVERRUNNING):
//
// - Password on, a session lock offered: the session is locked and the saver
//   draws on its lock surfaces. It stays locked if the saver dies, and the
//   parent that started it starts it again (startup/saver_keeper.h).
// - Else layer surfaces that ask for the keyboard alone, under the input
//   inhibitor where the compositor has it and no other program holds it.
//   With the password off, never the session lock: a crash must give the
//   desktop back to a user who never set a password.
// - Without a layer shell, full-screen windows.
// What it has to go without, it says on standard error.
#include <cstdio>

#include "platform/emu/user/system_parameters.h"
#include "platform/emu/wayland/inhibitor_probe.h"
#include "platform/emu/wayland/lock_report.h"
#include "platform/emu/wayland/wayland_display.h"

namespace emu::wayland {
namespace {

constexpr const char* kInhibitorHeld =
    "another program holds the compositor's input inhibitor (a screen locker?): the saver runs without it";
constexpr const char* kNoGuard =
    "the compositor offers neither an input inhibitor nor a session lock: its own key bindings still work "
    "while the saver runs, and the desktop is open if it ends";
constexpr const char* kOnlyAWindow =
    "the compositor offers no layer shell: the saver runs as a full-screen window, and input may reach "
    "other windows";
constexpr const char* kLockRefused = "the compositor refused the session lock: the saver runs without it";
constexpr const char* kKeyboardElsewhere =
    "the saver's surfaces did not get the keyboard within a second: another program's surface above them "
    "(an overlay) takes the keys";

void Warn(const char* text) { std::fprintf(stderr, "quellix: %s\n", text); }

}  // namespace

void WaylandDisplay::Guard(const NativeWindowRequest& request) {
  guardedId_ = request.id;
  instanceLock_.Take(request.className, request.title);
  const bool locking = emu::ScreenSaverRunning();
  if (locking && connection_->globals().sessionLockManager) {
    LockSession();
  } else if (connection_->globals().layerShell) {
    GuardWithLayerSurfaces(locking);
  } else {
    Warn(kOnlyAWindow);
  }
}

// The inhibitor is free unless a screen locker holds it.
void WaylandDisplay::GuardWithLayerSurfaces(bool locking) {
  const Globals& g = connection_->globals();
  watchKeyboard_ = true;
  if (g.inputInhibitManager && InputInhibitorFree(name_.empty() ? nullptr : name_.c_str())) {
    inhibitor_ = zwlr_input_inhibit_manager_v1_get_inhibitor(g.inputInhibitManager);
  } else if (g.inputInhibitManager) {
    Warn(kInhibitorHeld);
  } else if (locking) {
    Warn(kNoGuard);
  }
}

void WaylandDisplay::LockSession() {
  static const ext_session_lock_v1_listener listener{
      [](void* data, ext_session_lock_v1*) { static_cast<WaylandDisplay*>(data)->sessionLocked_ = true; },
      [](void* data, ext_session_lock_v1*) { static_cast<WaylandDisplay*>(data)->sessionLockRefused_ = true; }};
  sessionLock_ = ext_session_lock_manager_v1_lock(connection_->globals().sessionLockManager);
  ext_session_lock_v1_add_listener(sessionLock_, &listener, this);
  // Said before the compositor answers: it may keep the session locked from
  // the request on, should we die before we learn that it did.
  ReportSessionLock();
}

// The session is unlocked for sure before the process may end.
void WaylandDisplay::EndGuard() {
  if (inhibitor_) zwlr_input_inhibitor_v1_destroy(inhibitor_);
  inhibitor_ = nullptr;
  if (sessionLock_ && sessionLocked_) {
    ext_session_lock_v1_unlock_and_destroy(sessionLock_);
    connection_->Roundtrip();
  } else if (sessionLock_) {
    ext_session_lock_v1_destroy(sessionLock_);
  }
  sessionLock_ = nullptr;
  sessionLocked_ = false;
  watchKeyboard_ = false;
  keyboardCheck_.Stop();
  instanceLock_.Release();
  guardedId_ = 0;
}

CoverKind WaylandDisplay::CoverKindFor(std::uint32_t id) const {
  if (id == guardedId_ && sessionLock_ && !sessionLockRefused_) return CoverKind::kLockSurface;
  return connection_->globals().layerShell ? CoverKind::kLayer : CoverKind::kToplevel;
}

// A compositor that refuses the session lock (another client holds one)
// still gets the saver, on layer surfaces or full-screen windows.
void WaylandDisplay::RebuildCovers() {
  ext_session_lock_v1_destroy(sessionLock_);
  sessionLock_ = nullptr;
  Warn(kLockRefused);
  if (connection_->globals().layerShell) GuardWithLayerSurfaces(true);
  for (auto& [id, native] : natives_) {
    native.covers.clear();
    for (const auto& [name, output] : connection_->outputs()) {
      if (output->ready()) CoverOutput(native, *output);
    }
  }
}

// The second starts once the guarded window's surfaces have shown a frame.
void WaylandDisplay::StartKeyboardCheck() {
  if (watchKeyboard_ && !keyboardCheck_.started() && FramesCommitted(guardedId_) > 0) keyboardCheck_.Start();
}

void WaylandDisplay::TellWhereTheKeyboardIs() {
  if (!seat_ || !seat_->hasKeyboard() || NativeOf(seat_->keyboardFocus()) != nullptr) return;
  Warn(kKeyboardElsewhere);
}

}  // namespace emu::wayland
