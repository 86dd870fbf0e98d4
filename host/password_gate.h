// The password gate: the system's verifier is loaded for the full-screen run when
// the user's setting asks for it, every close request is decided here, and mode a
// calls the system's change-password dialog.
#pragma once

#include "platform/win32.h"

// The verifier's and the change dialog's entry points, as their components export them.
using VerifyScreenSavePwdProc = win::BOOL(WINAPI*)(win::HWND window);
using PwdChangePasswordProc = win::DWORD(WINAPI*)(win::LPCSTR registryKey, win::HWND owner,
                                                  win::DWORD reserved1, win::DWORD reserved2);

// The private message by which the gate asks its own window to run the verifier.
constexpr win::UINT kVerifyRequest = win::WM_APP;
// The shortest time between the end of one prompt and the start of the next.
constexpr win::DWORD kPromptPauseMs = 200;
constexpr win::DWORD kNoPromptYet = 0xFFFFFFFF;

extern win::HMODULE verifierModule;
extern VerifyScreenSavePwdProc verifierProc;
extern win::DWORD lastPromptTick;  // tick at the end of the last prompt, or kNoPromptYet
extern win::DWORD closeAllowed;    // non-zero: the window may close; never cleared
extern bool promptActive;          // the prompt is up

void LoadVerifier();
void UnloadVerifier();
win::BOOL SetSaverRunning(win::BOOL running);
win::DWORD ConfirmClose(win::HWND window);
win::LRESULT VerifyCloseRequest(win::HWND window);
win::DWORD ElapsedTicks(win::DWORD earlier, win::DWORD later);
void CallPasswordChange(win::HWND owner);
