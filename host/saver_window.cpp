/*
 * Creates the saver window, pumps its messages and filters them ahead of the scene. RunSaver
 * chooses preview or full screen by whether it has a parent, and only full screen loads the
 * verifier. HostWindowProc deals with the input method, the cursor and a few system messages, then
 * hands the rest to SceneWindowProc. Once closeAllowed is set, paint, timer and the listed input
 * messages no longer reach the scene.
 */
#include "host/saver_window.h"

#include "host/default_handling.h"
#include "host/find_proc.h"
#include "host/instance.h"
#include "host/password_gate.h"
#include "scene/scene_driver.h"

using namespace win;

HostState hostState;

namespace {

constexpr LPCSTR kClassName = "WindowsScreenSaverClass";
// ForwardToRunningSaver searches for this title together with the class, so a preview, which has
// another title, is not taken for a running saver.
constexpr LPCSTR kFullScreenTitle = "Screen Saver";
constexpr LPCSTR kPreviewTitle = "Preview";
constexpr WORD kClassIcon = 100;

struct WindowLayout {
  DWORD exStyle;
  DWORD style;
  LPCSTR title;
  int width;
  int height;
};

WNDCLASSA SaverClass() {
  WNDCLASSA saverClass{};
  saverClass.style = CS_OWNDC | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  saverClass.lpfnWndProc = HostWindowProc;
  saverClass.hInstance = instanceHandle;
  saverClass.hIcon = LoadIconA(instanceHandle, MAKEINTRESOURCEA(kClassIcon));
  saverClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  saverClass.lpszClassName = kClassName;
  return saverClass;
}

WindowLayout PreviewLayout(HWND parent) {
  RECT client{};
  GetClientRect(parent, &client);
  // A client rectangle starts at 0,0, so right and bottom are its width and height.
  return {0, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, kPreviewTitle, client.right, client.bottom};
}

WindowLayout FullScreenLayout() {
  return {WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, kFullScreenTitle,
          GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

// A second full-screen start only brings the running saver forward.
bool ForwardToRunningSaver() {
  HWND running = FindWindowA(kClassName, kFullScreenTitle);
  if (!running || !IsWindow(running)) return false;
  SetForegroundWindow(running);
  return true;
}

int RunMessageLoop() {
  MSG msg{};
  // GetMessageA gives 0 for WM_QUIT and -1 for an error; comparing with > 0 ends the loop on both.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return static_cast<int>(msg.wParam);
}

// The input method is only borrowed when something else already loaded it.
void DetachInputMethod(HWND window) {
  hostState.imeModule = GetModuleHandleA("IMM32.DLL");
  if (!hostState.imeModule) return;
  hostState.imeAssociate = FindProc<ImmAssociateContextProc>(hostState.imeModule, "ImmAssociateContext");
  // Associating a null context returns the previous one, which RestoreInputMethod puts back at
  // WM_DESTROY.
  if (hostState.imeAssociate) hostState.savedInputContext = hostState.imeAssociate(window, nullptr);
}

void RestoreInputMethod(HWND window) {
  if (hostState.imeModule && hostState.imeAssociate && hostState.savedInputContext)
    hostState.imeAssociate(window, hostState.savedInputContext);
}

void HideCursorInFullScreen() {
  if (!isPreview) SetCursor(nullptr);
}

// The preview's parent shows the help of the settings page.
void ForwardHelp(HWND window, UINT message, LPARAM lParam) {
  HWND parent = GetParent(window);
  if (parent && IsWindow(parent)) PostMessageA(parent, message, reinterpret_cast<WPARAM>(parent), lParam);
}

bool IsSwallowedSystemCommand(WPARAM command) {
  return !isPreview && (command == SC_NEXTWINDOW || command == SC_PREVWINDOW || command == SC_SCREENSAVE);
}

}  // namespace

int RunSaver(HWND parent) {
  WNDCLASSA saverClass = SaverClass();
  WindowLayout layout;
  if (parent) {
    layout = PreviewLayout(parent);
    // Must be set before the window is created: WM_CREATE arrives inside CreateWindowExA and
    // already reads it.
    isPreview = true;
  } else {
    layout = FullScreenLayout();
    // Checked before LoadVerifier, so this early return leaves nothing to unload.
    if (ForwardToRunningSaver()) return 0;
    LoadVerifier();
  }
  if (RegisterClassA(&saverClass))
    hostState.saverWindow =
        CreateWindowExA(layout.exStyle, kClassName, layout.title, layout.style, 0, 0, layout.width,
                        layout.height, parent, nullptr, instanceHandle, nullptr);
  int result = -1;
  if (hostState.saverWindow) {
    if (!parent) SetForegroundWindow(hostState.saverWindow);
    result = RunMessageLoop();
  }
  // Also reached when no window was made; without a loaded verifier it does nothing.
  UnloadVerifier();
  return result;
}

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      DetachInputMethod(window);
      // Movement is measured from where the cursor is now, so the first mouse message does not
      // look like a jump.
      GetCursorPos(&referencePoint);
      HideCursorInFullScreen();
      break;
    case WM_DESTROY:
      RestoreInputMethod(window);
      PostQuitMessage(0);
      break;
    // Answered here, so the title that a second start looks for does not change.
    case WM_SETTEXT:
      return 0;
    case WM_PAINT:
      // The default handling validates the window; merely returning would make WM_PAINT come again
      // and again.
      if (closeAllowed) return DefWindowProcA(window, message, wParam, lParam);
      HideCursorInFullScreen();
      break;
    case WM_HELP:
    case WM_CONTEXTMENU:
      if (!isPreview) break;
      ForwardHelp(window, message, lParam);
      return 1;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (closeAllowed) return DefWindowProcA(window, message, wParam, lParam);
      break;
    case WM_SYSCOMMAND:
      if (IsSwallowedSystemCommand(wParam)) return 0;
      break;
    case WM_TIMER:
      if (closeAllowed) return 0;
      // Leave the rest of the time slice to others before drawing.
      Sleep(0);
      break;
  }
  return SceneWindowProc(window, message, wParam, lParam);
}
