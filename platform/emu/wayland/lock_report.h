// How the saver tells the parent that keeps it (startup/saver_keeper.h) that
// it has asked for the session lock: one byte on the descriptor that the
// variable names. A parent that was told starts the saver again if it dies,
// since the session may stay locked without it.
#pragma once

namespace emu::wayland {

constexpr const char* kLockReportVariable = "QUELLIX_LOCK_REPORT_FD";

// Says it when the variable names a descriptor; nothing otherwise.
void ReportSessionLock();

}  // namespace emu::wayland
