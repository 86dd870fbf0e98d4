#include "host/password_gate.h"

#include "host/find_proc.h"

using namespace win;

HMODULE verifierModule;
VerifyScreenSavePwdProc verifierProc;
DWORD lastPromptTick = kNoPromptYet;
DWORD closeAllowed;
bool promptActive;

namespace {

bool PasswordSwitchedOn(HKEY desktopKey) {
  // Only the bytes that the read fills are defined; a shorter value leaves the rest 0.
  DWORD usePassword = 0;
  DWORD size = sizeof usePassword;
  LONG read = RegQueryValueExA(desktopKey, "ScreenSaveUsePassword", nullptr, nullptr,
                               reinterpret_cast<LPBYTE>(&usePassword), &size);
  return read == ERROR_ACCESS_DENIED || (read == ERROR_SUCCESS && usePassword != 0);
}

void LoadVerifierLibrary() {
  verifierModule = LoadLibraryA("PASSWORD.CPL");
  if (!verifierModule) return;
  verifierProc = FindProc<VerifyScreenSavePwdProc>(verifierModule, "VerifyScreenSavePwd");
  if (verifierProc)
    SetSaverRunning(TRUE);
  else
    UnloadVerifier();
}

void DropPendingTimerMessages(HWND window) {
  MSG dropped;
  for (int i = 0; i < 2; ++i) PeekMessageA(&dropped, window, WM_TIMER, WM_TIMER, PM_REMOVE | PM_NOYIELD);
}

}  // namespace

// A setting that is there but may not be read counts as on: a lock must not
// open because its switch is hidden from it.
void LoadVerifier() {
  if (verifierModule) UnloadVerifier();
  HKEY desktopKey = nullptr;
  LONG opened = RegOpenKeyA(HKEY_CURRENT_USER, "Control Panel\\Desktop", &desktopKey);
  if (opened == ERROR_ACCESS_DENIED) LoadVerifierLibrary();
  if (opened != ERROR_SUCCESS) return;
  if (PasswordSwitchedOn(desktopKey)) LoadVerifierLibrary();
  RegCloseKey(desktopKey);
}

void UnloadVerifier() {
  if (!verifierModule) return;
  FreeLibrary(verifierModule);
  verifierModule = nullptr;
  if (verifierProc) {
    verifierProc = nullptr;
    SetSaverRunning(FALSE);
  }
}

BOOL SetSaverRunning(BOOL running) {
  BOOL previous = FALSE;
  return SystemParametersInfoA(SPI_SCREENSAVERRUNNING, static_cast<UINT>(running), &previous, 0);
}

DWORD ConfirmClose(HWND window) {
  if (promptActive) return 0;
  if (!verifierProc) {
    closeAllowed = 1;
    return closeAllowed;
  }
  DWORD now = GetTickCount();
  if (lastPromptTick != kNoPromptYet && ElapsedTicks(lastPromptTick, now) < kPromptPauseMs) return 0;
  promptActive = true;
  // Two queued timer messages would otherwise be handled before the prompt shows.
  DropPendingTimerMessages(window);
  closeAllowed = static_cast<DWORD>(SendMessageA(window, kVerifyRequest, 0, 0));
  promptActive = false;
  if (!closeAllowed) SetCursor(nullptr);
  // The pause counts from the end of the prompt.
  lastPromptTick = GetTickCount();
  return closeAllowed;
}

LRESULT VerifyCloseRequest(HWND window) {
  if (verifierProc) return verifierProc(window);
  return 1;
}

DWORD ElapsedTicks(DWORD earlier, DWORD later) { return later - earlier; }

void CallPasswordChange(HWND owner) {
  HMODULE changeModule = LoadLibraryA("MPR.DLL");
  if (!changeModule) return;
  auto change = FindProc<PwdChangePasswordProc>(changeModule, "PwdChangePasswordA");
  if (change) change("SCRSAVE", owner, 0, 0);
  FreeLibrary(changeModule);
}
