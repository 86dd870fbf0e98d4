// The system settings behind SystemParametersInfoA, for tests.
#pragma once

namespace emu {

bool ScreenSaverRunning();         // as SPI_SCREENSAVERRUNNING last set it
int ScreenSaverRunningSwitches();  // SPI_SCREENSAVERRUNNING calls since the reset
void ResetSystemParameters();

}  // namespace emu
