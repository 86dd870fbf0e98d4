#include "platform/emu/kernel/private_memory.h"

#include <sys/prctl.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace emu {

void KeepMemoryPrivate() {
  // A hard limit of 0 cannot be raised again by the process itself.
  rlimit noCore{0, 0};
  if (setrlimit(RLIMIT_CORE, &noCore) != 0)
    std::fprintf(stderr, "quellix: cannot turn core files off: %s\n", std::strerror(errno));
  // Not dumpable: no core file either, and /proc/PID/mem and ptrace are closed
  // to everyone but root.
  if (prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0)
    std::fprintf(stderr, "quellix: cannot keep other processes out of its memory: %s\n",
                 std::strerror(errno));
}

}  // namespace emu
