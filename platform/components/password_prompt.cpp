#include "platform/components/password_prompt.h"

#include <sodium.h>

#include <cstdint>
#include <optional>

#include "platform/components/prompt_place.h"
#include "platform/components/prompt_view.h"
#include "platform/emu/kernel/components.h"
#include "platform/emu/user/display.h"
#include "platform/emu/user/input_state.h"
#include "platform/password/password_store.h"
#include "platform/password/secret_text.h"

using namespace win;

namespace components {
namespace {

constexpr const char* kPromptClass = "QuellixPasswordPrompt";
constexpr UINT_PTR kPatienceTimer = 1;

struct Prompt {
  HWND saver = nullptr;
  HWND window = nullptr;
  password::SecretText typed;
  std::optional<BOOL> answer;
  std::uint64_t drawnGeneration = 0;
  RECT placedIn{};         // the saver's client area when the prompt was placed
  DWORD patienceFrom = 0;  // the last key, or the prompt's start
};

Prompt* activePrompt = nullptr;

void Redraw(Prompt& prompt) {
  DrawPrompt(prompt.window, prompt.typed.characters());
  prompt.drawnGeneration = emu::ScreenSurface().generation;
}

// The saver draws over the whole screen, the prompt's place included: the
// prompt is drawn again whenever anything was drawn since.
void RedrawIfDrawnOver(Prompt& prompt) {
  if (emu::ScreenSurface().generation != prompt.drawnGeneration) Redraw(prompt);
}

LRESULT CALLBACK PromptProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Prompt* prompt = activePrompt;
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the drawing covers the whole window
    case WM_PAINT:
      DefWindowProcA(window, message, wParam, lParam);
      if (prompt && prompt->window == window) Redraw(*prompt);
      return 0;
    case WM_TIMER:
      if (prompt && wParam == kPatienceTimer) prompt->answer = FALSE;
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

bool OpenPromptWindow(Prompt& prompt) {
  GetClientRect(prompt.saver, &prompt.placedIn);
  const POINT at = PromptPlace(prompt.saver);
  prompt.window = CreateWindowExA(0, kPromptClass, "", WS_CHILD | WS_VISIBLE, at.x, at.y, kPromptWidth,
                                  kPromptHeight, prompt.saver, nullptr, emu::ProgramModule(), nullptr);
  return prompt.window != nullptr;
}

void RestartPatience(Prompt& prompt) {
  prompt.patienceFrom = GetTickCount();
  SetTimer(prompt.window, kPatienceTimer, kPromptPatienceMs, nullptr);
}

// The saver's window follows the screen: where a monitor was taken away, a
// prompt left at its old place would not show. It is made again where it
// belongs now, with what was typed and the patience it has left.
void FollowTheScreen(Prompt& prompt) {
  RECT client{};
  GetClientRect(prompt.saver, &client);
  if (client.right == prompt.placedIn.right && client.bottom == prompt.placedIn.bottom) return;
  DestroyWindow(prompt.window);
  if (!OpenPromptWindow(prompt)) return;  // the loop ends the prompt
  const DWORD waited = GetTickCount() - prompt.patienceFrom;
  SetTimer(prompt.window, kPatienceTimer, waited < kPromptPatienceMs ? kPromptPatienceMs - waited : 1,
           nullptr);
}

bool IsKeyboardMessage(UINT message) {
  return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR || message == WM_SYSKEYDOWN ||
         message == WM_SYSKEYUP;
}

// The key's character is taken here, not translated into a WM_CHAR that
// would pass through the thread's queue.
void TakeCharacter(Prompt& prompt) {
  char32_t character = emu::TakeKeyCharacter();
  if (password::IsPasswordCharacter(character) && prompt.typed.Append(character)) Redraw(prompt);
  sodium_memzero(&character, sizeof character);
}

void TakeKeyDown(Prompt& prompt, const MSG& msg) {
  RestartPatience(prompt);  // counts from the last key
  switch (msg.wParam) {
    case VK_ESCAPE:
      prompt.answer = FALSE;
      return;
    case VK_RETURN:
      prompt.answer = password::PasswordUnlocks(prompt.typed) ? TRUE : FALSE;
      return;
    case VK_BACK:
      prompt.typed.RemoveLast();
      Redraw(prompt);
      return;
    default:
      TakeCharacter(prompt);
  }
}

// Every key of the thread is the prompt's while it is up, whichever window
// the platform addressed it to. Alt with a key types nothing.
void TakeKey(Prompt& prompt, const MSG& msg) {
  if (msg.message == WM_KEYDOWN) {
    TakeKeyDown(prompt, msg);
  } else if (msg.message == WM_SYSKEYDOWN) {
    RestartPatience(prompt);
  }
  emu::TakeKeyCharacter();  // whatever was not typed is not kept either
}

// A quit message ends the prompt and is left for the saver's own loop.
void RunPrompt(Prompt& prompt) {
  MSG msg{};
  while (!prompt.answer) {
    if (!IsWindow(prompt.saver) || !IsWindow(prompt.window)) {
      prompt.answer = FALSE;
      return;
    }
    BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got <= 0) {
      if (got == 0) PostQuitMessage(int(msg.wParam));
      prompt.answer = FALSE;
      return;
    }
    if (IsKeyboardMessage(msg.message)) {
      TakeKey(prompt, msg);
      sodium_memzero(&msg, sizeof msg);
      continue;
    }
    DispatchMessageA(&msg);
    if (!prompt.answer && IsWindow(prompt.window)) FollowTheScreen(prompt);
    if (!prompt.answer && IsWindow(prompt.window)) RedrawIfDrawnOver(prompt);
  }
}

}  // namespace

BOOL WINAPI VerifyScreenSavePwd(HWND saver) {
  if (activePrompt || !IsWindow(saver)) return FALSE;
  Prompt prompt;
  prompt.saver = saver;
  activePrompt = &prompt;
  WNDCLASSA promptClass{};
  promptClass.lpfnWndProc = PromptProc;
  promptClass.hInstance = emu::ProgramModule();
  promptClass.lpszClassName = kPromptClass;
  RegisterClassA(&promptClass);
  if (OpenPromptWindow(prompt)) {
    RestartPatience(prompt);
    RunPrompt(prompt);
    DestroyWindow(prompt.window);
  }
  UnregisterClassA(kPromptClass, emu::ProgramModule());
  activePrompt = nullptr;
  return prompt.answer.value_or(FALSE);
}

}  // namespace components
