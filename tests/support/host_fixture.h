// For the host's tests: its process-wide values back to those of a new
// process, the user's password switch, and a stand-in for the system's
// password prompt in the component table.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/default_handling.h"
#include "host/password_gate.h"
#include "platform/emu/testing.h"
#include "platform/emu/user/cursor.h"
#include "platform/win32.h"

inline void ResetGateValues() {
  isPreview = false;
  referencePoint = {0, 0};
  verifierModule = nullptr;
  verifierProc = nullptr;
  lastPromptTick = kNoPromptYet;
  closeAllowed = 0;
  promptActive = false;
}

inline void SetPasswordSwitch(win::DWORD value) {
  emu::WriteRegistryDword("Control Panel\\Desktop", "ScreenSaveUsePassword", value);
}

// The prompt answers from a script (the last answer repeats); while it is up
// it runs a nested message loop for promptMs, as the system's prompt would.
struct PromptScript {
  std::vector<win::BOOL> answers{1};
  win::DWORD promptMs = 0;
  std::function<void()> whilePrompting;
  int prompts = 0;
  win::HWND asked = nullptr;
};

inline PromptScript prompt;

inline win::BOOL WINAPI TestVerifyScreenSavePwd(win::HWND window) {
  PromptScript& script = prompt;
  std::size_t turn = std::size_t(script.prompts++);
  script.asked = window;
  if (script.whilePrompting) script.whilePrompting();
  emu::PumpMessagesFor(script.promptMs);
  return script.answers[turn < script.answers.size() ? turn : script.answers.size() - 1];
}

// A verifier component; without its function, like a library of the wrong kind.
inline void AddTestVerifier(bool withFunction = true) {
  std::vector<emu::ComponentFunction> functions;
  if (withFunction) functions.push_back(emu::Export("VerifyScreenSavePwd", &TestVerifyScreenSavePwd));
  emu::AddComponent("PASSWORD.CPL", functions);
}

inline constexpr char kVerifierName[] = "PASSWORD.CPL";

// A change-password component that records what it is asked.
struct PasswordChangeCall {
  std::string registryKey;
  win::HWND owner;
  win::DWORD reserved1, reserved2;
};

inline std::vector<PasswordChangeCall> passwordChangeCalls;

inline win::DWORD WINAPI RecordPasswordChange(win::LPCSTR registryKey, win::HWND owner, win::DWORD reserved1,
                                              win::DWORD reserved2) {
  passwordChangeCalls.push_back({registryKey, owner, reserved1, reserved2});
  return 0;
}

inline void AddTestPasswordChange() {
  passwordChangeCalls.clear();
  emu::AddComponent("MPR.DLL", {emu::Export("PwdChangePasswordA", &RecordPasswordChange)});
}

// The world and the host's values as a new process finds them, the clock at
// startTick, the password switched off.
inline void StartNewGateProcess(win::DWORD startTick) {
  emu::ResetWorld();
  emu::UseVirtualClock(startTick);
  ResetGateValues();
  prompt = {};
  SetPasswordSwitch(0);
}
