/*
 * Steps over the program's name and the blanks behind it, returning a pointer into the caller's
 * own string, or an empty literal for null.
 */
#include "platform/windows/command_tail.h"

namespace windows {
namespace {

// Without the cast, bytes from 0x80 up would be negative where char is signed, and count as
// blanks.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

const char* CommandTail(const char* commandLine) {
  if (commandLine == nullptr) return "";
  const char* p = commandLine;
  if (*p == '"') {
    ++p;
    while (*p != '\0' && *p != '"') ++p;
    // An unclosed quote runs to the end, so the tail is then empty.
    if (*p == '"') ++p;
  } else {
    while (*p != '\0' && !IsBlankOrControl(*p)) ++p;
  }
  while (*p != '\0' && IsBlankOrControl(*p)) ++p;
  return p;
}

}  // namespace windows
