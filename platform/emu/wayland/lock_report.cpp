/*
 * Writes one byte to a descriptor inherited by number through the environment.
 */
#include "platform/emu/wayland/lock_report.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace emu::wayland {

void ReportSessionLock() {
  const char* named = std::getenv(kLockReportVariable);
  if (named == nullptr || *named == '\0') return;
  char* end = nullptr;
  long fd = std::strtol(named, &end, 10);
  // Turns away text such as "7x", and 0 to 2, the standard streams.
  if (*end != '\0' || fd < 3 || fd > 1023) return;
  const char locked = 'L';
  [[maybe_unused]] ssize_t told = write(int(fd), &locked, 1);
}

}  // namespace emu::wayland
