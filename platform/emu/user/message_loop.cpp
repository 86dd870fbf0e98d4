/*
 * Takes one message at a time, and waits when there is none. RetrieveMessage first lets the
 * display, the event source and the presentation do their work, then tries the kinds of message in
 * order. GetMessageA alternates it with WaitForMessages until a message fits the filter or the
 * wait is given up; PeekMessageA tries once and returns.
 */
#include "platform/emu/user/message_loop.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/emu/kernel/clock.h"
#include "platform/emu/user/cursor.h"
#include "platform/emu/user/display.h"
#include "platform/emu/user/event_source.h"
#include "platform/emu/user/input_state.h"
#include "platform/emu/user/painting.h"
#include "platform/emu/user/presentation.h"
#include "platform/emu/user/run_end.h"
#include "platform/emu/user/timers.h"
#include "platform/emu/user/window_table.h"

namespace emu {
namespace {

int stalls = 0;

bool IsMouseMessage(win::UINT message) {
  return message >= win::WM_MOUSEMOVE && message <= win::WM_MBUTTONUP;
}

bool Stall() {
  ++stalls;
  std::fprintf(stderr, "quellix: a message loop waits with no timer and no event source; it ends\n");
  return false;
}

// An empty value means no deadline, so the other one decides; 40 and 16 give 16.
std::optional<win::DWORD> Sooner(std::optional<win::DWORD> a, std::optional<win::DWORD> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

// The back end's events, and what they or the signals asked of the run. A
// window procedure that a report reaches may look for messages in turn: the
// back end is not pumped again inside its own pump.
void PumpDisplay() {
  static bool pumping = false;
  if (pumping) return;
  pumping = true;
  CurrentDisplay().PumpEvents();
  pumping = false;
  // The flag is down by now, so a message loop run from here pumps the display again.
  ActOnSignals();
  ActOnDisplayFailure();
}

}  // namespace

bool RetrieveMessage(const MessageFilter& filter, bool remove, win::MSG* out) {
  PumpDisplay();
  PumpEventSource();
  PresentChanges();
  if (TakePosted(filter, remove, out)) return true;
  char32_t character = 0;
  if (TakeInput(filter, remove, out, &character)) {
    // A message only peeked at stays queued, so the key state changes when it is removed.
    if (remove) NoteKeyTaken(*out, character);
    if (remove && IsMouseMessage(out->message) && !CaptureWindow())
      win::SendMessageA(out->hwnd, win::WM_SETCURSOR, reinterpret_cast<win::WPARAM>(out->hwnd),
                        win::LPARAM(win::MAKELONG(win::HTCLIENT, win::WORD(out->message))));
    return true;
  }
  return TakeQuit(filter, remove, out) || TakePaint(filter, out) || TakeDueTimer(filter, remove, out);
}

bool WaitForMessages(const MessageFilter& filter) {
  Display& display = CurrentDisplay();
  int fd = display.EventFd();
  std::optional<win::DWORD> wake = Sooner(NextTimerDelay(filter), PresentationDelay());
  pollfd events{fd, POLLIN, 0};
  if (IsVirtualClock()) {
    // Outside events go before virtual time: a zero timeout looks for them without sleeping, and
    // the clock moves only if there are none.
    if (fd >= 0 && poll(&events, 1, 0) > 0) return true;
    if (!wake) return Stall();
    AdvanceTicks(*wake);
    return true;
  }
  if (fd < 0 && !wake && !HasEventSource()) return Stall();
  // Capped because poll() takes a signed int: a delay of 0xFFFFFFFF would become -1, which waits
  // without limit.
  int timeout = wake ? int(std::min<win::DWORD>(*wake, 0x7FFFFFFF)) : -1;
  // A signal that interrupts the wait counts as a wake-up, so the next retrieval can act on it.
  if (PollEvents(fd >= 0 ? &events : nullptr, fd >= 0 ? 1 : 0, timeout) < 0 && errno != EINTR) return Stall();
  return true;
}

int IdleStalls() { return stalls; }

void ResetIdleStalls() { stalls = 0; }

}  // namespace emu

namespace win {

BOOL WINAPI PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (!msg) return FALSE;
  return emu::RetrieveMessage({window, filterMin, filterMax}, removeFlags & PM_REMOVE, msg);
}

// -1 for a window filter that names no window of ours, as the platform does.
BOOL WINAPI GetMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax) {
  bool threadOnly = window == reinterpret_cast<HWND>(INT_PTR(-1));
  if (!msg || (window && !threadOnly && !emu::FindWindowRecord(window))) return -1;
  emu::MessageFilter filter{window, filterMin, filterMax};
  // A wake-up promises no message that fits the filter, so each one leads to another try.
  while (!emu::RetrieveMessage(filter, true, msg)) {
    if (!emu::WaitForMessages(filter)) {
      *msg = emu::MakeMessage(nullptr, WM_QUIT, 0, 0);
      return FALSE;
    }
  }
  return msg->message != WM_QUIT;
}

}  // namespace win
