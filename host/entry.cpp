/*
 * Maps the command tail to one mode and returns that mode's result. HostEntry stores the instance
 * handle first because the modes use it, and keeps the fault guard set just while RunMode runs.
 */
#include "host/entry.h"

#include <cstdint>

#include "host/instance.h"
#include "host/password_gate.h"
#include "host/saver_window.h"
#include "settings/setup_dialog.h"

using namespace win;

namespace {

const char *SkipSpaces(const char *position) {
  while (*position == ' ') ++position;
  return position;
}

HWND ExistingWindow(HWND handle) { return handle && IsWindow(handle) ? handle : nullptr; }

int RunMode(const char *tail) {
  // Separators are skipped in any number, so "/s", "-S" and " s" all start the saver. The first
  // other character decides; an unknown one gives -1.
  for (const char *position = tail;; ++position) {
    switch (*position) {
      case ' ':
      case '-':
      case '/':
        continue;
      case '\0':
        return static_cast<int>(ShowSetupDialog(nullptr));
      case 's':
      case 'S':
        return RunSaver(nullptr);
      case 'p':
      case 'P':
      case 'l':
      case 'L':
        return PreviewMode(SkipSpaces(position + 1));
      case 'c':
      case 'C':
        return static_cast<int>(ShowSetupDialog(GetForegroundWindow()));
      case 'a':
      case 'A':
        return ChangePasswordMode(SkipSpaces(position + 1));
      default:
        return -1;
    }
  }
}

// The guard's handler: whatever went wrong, the system must not think a saver
// still runs.
void TellNoSaverRuns() { SetSaverRunning(FALSE); }

}  // namespace

// Reads decimal digits up to the first other character, modulo 2^32: "123" goes 1, 12, 123. No
// digits give a null handle, which ExistingWindow turns down.
HWND ParseWindowHandle(const char *position) {
  std::uint32_t value = 0;
  for (; *position >= '0' && *position <= '9'; ++position)
    value = value * 10u + std::uint32_t(*position - '0');
  return reinterpret_cast<HWND>(static_cast<UINT_PTR>(value));
}

int PreviewMode(const char *position) {
  HWND parent = ExistingWindow(ParseWindowHandle(position));
  if (!parent) return -1;
  return RunSaver(parent);
}

int ChangePasswordMode(const char *position) {
  HWND owner = ExistingWindow(ParseWindowHandle(position));
  // Unlike the preview, this mode can do without a valid handle.
  CallPasswordChange(owner ? owner : GetForegroundWindow());
  return 0;
}

int HostEntry(HINSTANCE instance, const char *commandTail) {
  instanceHandle = instance;
  SetFaultGuard(TellNoSaverRuns);
  int result = RunMode(commandTail);
  SetFaultGuard(nullptr);
  return result;
}
