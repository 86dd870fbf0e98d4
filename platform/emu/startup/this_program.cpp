/*
 * Reads the /proc/self/exe link; readlink truncates silently, so a result that fills the buffer
 * counts as failure.
 */
#include "platform/emu/startup/this_program.h"

#include <limits.h>
#include <unistd.h>

namespace startup {

std::string ThisProgram() {
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  return length > 0 && length < ssize_t(sizeof path) ? std::string(path, std::size_t(length)) : std::string();
}

}  // namespace startup
