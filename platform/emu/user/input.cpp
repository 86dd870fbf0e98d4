// Turns what a display back end reports into the input messages the platform
// posts, for the window that should get them.
#include "platform/emu/user/input.h"

#include "platform/emu/user/cursor.h"
#include "platform/emu/user/display.h"
#include "platform/emu/user/foreground.h"
#include "platform/emu/user/input_state.h"
#include "platform/emu/user/message_queue.h"
#include "platform/emu/user/window_table.h"

namespace emu {
namespace {

bool shiftDown = false;
win::WPARAM buttonsDown = 0;
volatile char32_t keyCharacter = 0;  // volatile: the wipe is never left out

// Bits of a key message's lParam: repeat count 1, the Alt context, and for a
// release the previous state and the transition.
constexpr win::LPARAM kAltContext = 1 << 29;
// Bits 30 and 31 together, 0xC0000000: a release reports the key as down before and now going up.
constexpr win::LPARAM kKeyRelease = win::LPARAM(3u) << 30;

// Null for an unknown id, a disabled window and one being destroyed; the callers then drop the
// event instead of passing it to another window.
const Window* Receiver(std::uint32_t id) {
  const Window* window = FindWindowRecord(id);
  return window && !(window->style & win::WS_DISABLED) && window->life != WindowLife::destroying ? window
                                                                                                 : nullptr;
}

std::uint32_t MouseTarget(win::HWND target, win::POINT cursor) {
  // A capture wins even over the window the back end named, so a drag keeps its messages after the
  // cursor leaves the window.
  if (CaptureWindow()) return CaptureWindow();
  return target ? ToId(target) : WindowAt(cursor);
}

void PostMouse(win::UINT message, win::HWND target) {
  const win::POINT cursor = ReadCursorPosition();
  const Window* window = Receiver(MouseTarget(target, cursor));
  if (!window) return;
  win::RECT area = ScreenRectOf(*window);
  // Relative to the window's corner, as 16-bit values that may be negative: with the cursor at 95
  // and the left edge at 100, x is -5, stored as 0xFFFB. A window with the capture can get such
  // positions.
  win::WORD x = win::WORD(cursor.x - area.left), y = win::WORD(cursor.y - area.top);
  PostInputMessage(MakeMessage(ToHandle(window->id), message, buttonsDown, win::LPARAM(win::MAKELONG(x, y))));
}

struct ButtonMessages {
  win::UINT down, up;
  win::WPARAM flag;
};

ButtonMessages MessagesOf(MouseButton button) {
  switch (button) {
    case MouseButton::right:
      return {win::WM_RBUTTONDOWN, win::WM_RBUTTONUP, win::MK_RBUTTON};
    case MouseButton::middle:
      return {win::WM_MBUTTONDOWN, win::WM_MBUTTONUP, win::MK_MBUTTON};
    default:
      return {win::WM_LBUTTONDOWN, win::WM_LBUTTONUP, win::MK_LBUTTON};
  }
}

}  // namespace

void NoteKeyTaken(const win::MSG& msg, char32_t character) {
  bool pressed = msg.message == win::WM_KEYDOWN || msg.message == win::WM_SYSKEYDOWN;
  bool released = msg.message == win::WM_KEYUP || msg.message == win::WM_SYSKEYUP;
  if (!pressed && !released) return;
  // A release clears the character, so one that nobody took cannot be picked up after its key went
  // up.
  keyCharacter = pressed ? character : 0;
  if (msg.wParam == win::VK_SHIFT) shiftDown = pressed;
}

bool ShiftIsDown() { return shiftDown; }

char32_t TakeKeyCharacter() {
  char32_t character = keyCharacter;
  keyCharacter = 0;
  return character;
}

win::WPARAM MouseKeyState() { return buttonsDown; }

void ResetInputState() {
  shiftDown = false;
  buttonsDown = 0;
  keyCharacter = 0;
}

// Alt with a key, and Alt or F10 alone, make the system's key messages.
void ReportKey(win::UINT virtualKey, char32_t character, bool down, bool alt, win::HWND target) {
  const Window* window = Receiver(target ? ToId(target) : ForegroundId());
  if (!window) return;
  bool system = alt || virtualKey == win::VK_MENU || virtualKey == win::VK_F10;
  win::UINT message =
      down ? (system ? win::WM_SYSKEYDOWN : win::WM_KEYDOWN) : (system ? win::WM_SYSKEYUP : win::WM_KEYUP);
  // An Alt combination released gives 1 | 0x20000000 | 0xC0000000 = 0xE0000001; the same key
  // pressed gives 0x20000001.
  win::LPARAM lParam = 1 | (alt ? kAltContext : 0) | (down ? 0 : kKeyRelease);
  PostInputMessage(MakeMessage(ToHandle(window->id), message, virtualKey, lParam), down ? character : 0);
}

void ReportButton(MouseButton button, bool down, win::HWND target) {
  ButtonMessages messages = MessagesOf(button);
  // Updated before the post, because PostMouse copies it into wParam: a press carries its own
  // flag, a release no longer does. With the left button held (1), pressing the right (2) sends 3.
  // The state changes even when no window takes the message.
  buttonsDown = down ? (buttonsDown | messages.flag) : (buttonsDown & ~messages.flag);
  PostMouse(down ? messages.down : messages.up, target);
}

void ReportCursorMoved(win::HWND target) { PostMouse(win::WM_MOUSEMOVE, target); }

// Marks rather than paints: the window's WM_PAINT comes out of a later RetrieveMessage, and a
// hidden window is left alone.
void ReportExposed(std::uint32_t nativeId) { win::InvalidateRect(ToHandle(nativeId), nullptr, win::TRUE); }

}  // namespace emu
