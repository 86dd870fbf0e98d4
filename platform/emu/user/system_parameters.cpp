// SystemParametersInfoA: the one system setting the saver switches, whether
// a screen saver is running.
#include "platform/emu/user/system_parameters.h"

#include <cstring>

#include "platform/win32.h"

namespace emu {
namespace {

bool saverRunning = false;
int saverRunningSwitches = 0;

}  // namespace

bool ScreenSaverRunning() { return saverRunning; }

int ScreenSaverRunningSwitches() { return saverRunningSwitches; }

void ResetSystemParameters() {
  saverRunning = false;
  saverRunningSwitches = 0;
}

}  // namespace emu

namespace win {

BOOL WINAPI SystemParametersInfoA(UINT action, UINT uiParam, LPVOID pvParam, UINT /*winIni*/) {
  BOOL previous = emu::saverRunning ? TRUE : FALSE;
  if (action == SPI_SCREENSAVERRUNNING) {
    emu::saverRunning = uiParam != 0;
    ++emu::saverRunningSwitches;
  } else if (action != SPI_GETSCREENSAVERRUNNING) {
    return FALSE;
  }
  if (pvParam) std::memcpy(pvParam, &previous, sizeof previous);
  return TRUE;
}

}  // namespace win
