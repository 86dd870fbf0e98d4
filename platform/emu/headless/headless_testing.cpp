/*
 * Lets tests play the user, the screen and other processes. ResetWorld clears the platform's
 * global state and installs a fresh headless display, so it comes before the calls that go through
 * TestDisplay. Injected input takes the platform's usual Report calls, and PumpMessages or
 * PumpMessagesFor then delivers what is queued. The pixel functions read the result back from the
 * screen surface.
 */
#include "platform/emu/headless/headless_testing.h"

#include <cstdio>
#include <cstdlib>

#include "platform/emu/headless/headless_display.h"
#include "platform/emu/user/cursor.h"
#include "platform/emu/user/foreground.h"
#include "platform/emu/user/input_state.h"
#include "platform/emu/user/message_loop.h"
#include "platform/emu/user/presentation.h"
#include "platform/emu/user/run_end.h"
#include "platform/emu/user/timers.h"
#include "platform/emu/user/window_dc.h"
#include "platform/emu/user/window_table.h"

namespace emu {
namespace {

// Enough for any test; a window whose WM_PAINT never validates it would
// otherwise keep the pump going for ever.
constexpr int kPumpLimit = 1000000;

bool injectedShift = false;  // as the keys injected so far left it

// What tests do to the screen, the cursor and other processes' windows needs
// the display in memory that ResetWorld chose; a test of another back end
// drives that one itself.
HeadlessDisplay& TestDisplay() {
  HeadlessDisplay* display = Headless();
  if (display == nullptr) {
    std::fputs("quellix tests: the headless display is not in use (ResetWorld chooses it)\n", stderr);
    std::abort();
  }
  return *display;
}

// Letters follow injectedShift: 'A' (65) gives 'a' (97) without it. Digits ignore it, and keys
// with no character give 0.
char32_t PlainKeyCharacter(win::UINT key) {
  if (key >= 'A' && key <= 'Z') return injectedShift ? key : key - 'A' + 'a';
  if (key >= '0' && key <= '9') return key;
  switch (key) {
    case win::VK_SPACE:
    case win::VK_RETURN:
    case win::VK_BACK:
    case win::VK_TAB:
    case win::VK_ESCAPE:
      return key;
    default:
      return 0;
  }
}

}  // namespace

void ResetWorld() {
  ResetWindowTable();
  ResetWindowDCs();
  ResetClasses();
  ResetMessageQueue();
  ResetTimers();
  ResetCursor();
  ResetForeground();
  ResetInputState();
  injectedShift = false;
  ResetPresentation();
  ResetIdleStalls();
  ResetDisplayFailure();
  CloseAllRegistryKeys();
  ResetSystemParameters();
  ResetComponents();
  gdi::ResetDevice();
  // Replaces the display with a new one of 640 by 480, so sizes, cursor places and foreign windows
  // set earlier are gone.
  UseDisplay(std::make_unique<HeadlessDisplay>(ScreenSize{640, 480}));
}

// Changes the size and the surface without the report that ResizeScreen makes.
void SetScreenSize(int width, int height) {
  TestDisplay().SetSize({width, height});
  ResizeScreenSurface();
}

void ResizeScreen(int width, int height) {
  TestDisplay().SetSize({width, height});
  ReportScreenResized();
}

void InjectKeyEvent(win::UINT virtualKey, bool down, bool alt, win::HWND target) {
  // Noted before the character is worked out, so Shift down followed by 'A' reports 'A', and after
  // Shift up it reports 'a'.
  if (virtualKey == win::VK_SHIFT) injectedShift = down;
  ReportKey(virtualKey, PlainKeyCharacter(virtualKey), down, alt, target);
}

void InjectKey(win::UINT virtualKey, bool alt, win::HWND target) {
  InjectKeyEvent(virtualKey, true, alt, target);
  InjectKeyEvent(virtualKey, false, alt, target);
}

// For characters that PlainKeyCharacter cannot give: the caller names the character, and
// injectedShift plays no part.
void InjectCharacterKey(win::UINT virtualKey, char32_t character) {
  ReportKey(virtualKey, character, true, false);
  ReportKey(virtualKey, character, false, false);
}

void InjectButton(MouseButton button, win::HWND target) {
  ReportButton(button, true, target);
  ReportButton(button, false, target);
}

void InjectCursorMove(int x, int y, win::HWND target) {
  // The cursor moves first, so that it is already in its new place when the move is reported.
  SetCursorPosition(x, y);
  ReportCursorMoved(target);
}

void SetCursorPosition(int x, int y) { TestDisplay().SetCursorPosition({x, y}); }

bool CursorVisible() { return TestDisplay().CursorVisible(); }

// Returns false when it meets WM_QUIT, which is thereby taken off the queue and not dispatched. An
// empty queue and a spent limit both give true.
bool PumpMessages() {
  win::MSG msg{};
  for (int i = 0; i < kPumpLimit; ++i) {
    if (!win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE)) return true;
    if (msg.message == win::WM_QUIT) return false;
    win::TranslateMessage(&msg);
    win::DispatchMessageA(&msg);
  }
  std::fprintf(stderr, "quellix: messages keep coming; the pump stops after %d\n", kPumpLimit);
  return true;
}

bool PumpMessagesFor(win::DWORD milliseconds) {
  win::DWORD end = win::GetTickCount() + milliseconds;
  for (;;) {
    if (!PumpMessages()) return false;
    // The signed difference holds when the tick count wraps: an end of 0x10 seen from 0xFFFFFFF0
    // leaves 32 ms. The wait must therefore stay below 2^31 ms.
    auto left = std::int32_t(end - win::GetTickCount());
    if (left <= 0) return true;
    std::optional<win::DWORD> next = NextTimerDelay({});
    const std::optional<win::DWORD> frame = PresentationDelay();  // a frame held back until then
    if (frame && (!next || *frame < *next)) next = frame;
    // Sleeps until the earliest thing due: with 100 ms left, a timer in 30 and a frame in 12, it
    // sleeps 12 and pumps again.
    win::Sleep(next && *next < win::DWORD(left) ? *next : win::DWORD(left));
  }
}

// Gives the palette index on the screen at a point counted from the window's top left corner, or
// -1 for an unknown window or a point outside its visible part.
int WindowPixelIndex(win::HWND window, int x, int y) {
  const Window* record = FindWindowRecord(window);
  if (!record) return -1;
  win::RECT area = ScreenRectOf(*record), visible = VisibleScreenRect(*record);
  int sx = area.left + x, sy = area.top + y;
  if (sx < visible.left || sx >= visible.right || sy < visible.top || sy >= visible.bottom) return -1;
  gdi::Surface& screen = ScreenSurface();
  // Rows lie one after another: on a screen 640 wide, the point 105, 20 is at 20 * 640 + 105 =
  // 12905.
  return gdi::Pixels(screen)[std::size_t(sy) * std::size_t(screen.width) + std::size_t(sx)];
}

std::optional<gdi::Rgb> WindowPixel(win::HWND window, int x, int y) {
  int index = WindowPixelIndex(window, x, y);
  if (index < 0) return std::nullopt;
  return gdi::SystemPalette()[index];
}

// Goes row by row over the client size, so x, y is at y * client.right + x. Points that cannot be
// read count as black, which keeps the places of the others; an unknown window gives an empty
// list.
std::vector<gdi::Rgb> WindowPixels(win::HWND window) {
  win::RECT client{};
  std::vector<gdi::Rgb> pixels;
  if (!FindWindowRecord(window) || !win::GetClientRect(window, &client)) return pixels;
  for (int y = 0; y < client.bottom; ++y)
    for (int x = 0; x < client.right; ++x)
      pixels.push_back(WindowPixel(window, x, y).value_or(gdi::Rgb{0, 0, 0}));
  return pixels;
}

void AddForeignWindow(std::uint32_t id, win::RECT screenRect, std::string className, std::string title) {
  TestDisplay().AddForeignWindow(id, ForeignWindow{screenRect, std::move(className), std::move(title)});
}

void RemoveForeignWindow(std::uint32_t id) {
  // The window leaves the display before the report, so whoever handles the report no longer finds
  // it.
  TestDisplay().RemoveForeignWindow(id);
  ReportForeignWindowGone(id);
}

void MoveForeignWindow(std::uint32_t id, win::RECT screenRect) {
  // The new place is set first, so that the report's handlers can read it from the display.
  TestDisplay().MoveForeignWindow(id, screenRect);
  ReportForeignWindowMoved(id);
}

std::vector<win::MSG> ForeignPostedMessages() { return TestDisplay().ForeignMessages(); }

}  // namespace emu
