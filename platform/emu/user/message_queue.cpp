/*
 * Holds what waits for the program in two queues and a quit flag. The Take functions for the
 * queues find the first message that passes the filter, copy it out and, when asked, erase it; the
 * order between the sources is up to the caller. Queued records are overwritten before they are
 * dropped, so removals go through EraseWiped or ClearWiped.
 */
#include "platform/emu/user/message_queue.h"

#include <string.h>

#include <deque>
#include <optional>

#include "platform/emu/user/cursor.h"
#include "platform/emu/user/display.h"
#include "platform/emu/user/window_table.h"

namespace emu {
namespace {

// The platform's own limit: a runaway poster gets a refusal, not all memory.
constexpr std::size_t kQueueLimit = 10000;

struct InputRecord {
  win::MSG msg;
  char32_t character;
};

std::deque<win::MSG> posted;
std::deque<InputRecord> input;
// A flag and not a queued message: WM_QUIT is made only when TakeQuit is asked, and a second
// PostQuitMessage merely replaces the code.
bool quitPosted = false;
int quitCode = 0;

const win::MSG& MessageOf(const win::MSG& msg) { return msg; }
const win::MSG& MessageOf(const InputRecord& record) { return record.msg; }

// The records after it move up one by one; the place that falls free is wiped.
template <typename Record>
void EraseWiped(std::deque<Record>& queue, std::size_t index) {
  if (index == 0) {
    // explicit_bzero, because a plain memset just before the pop could be optimized away.
    explicit_bzero(&queue.front(), sizeof(Record));
    queue.pop_front();
    return;
  }
  // Erasing index 1 of 4 copies 2 to 1 and 3 to 2, then wipes and drops slot 3, which still holds
  // a second copy.
  for (std::size_t i = index; i + 1 < queue.size(); ++i) queue[i] = queue[i + 1];
  explicit_bzero(&queue.back(), sizeof(Record));
  queue.pop_back();
}

template <typename Record>
void ClearWiped(std::deque<Record>& queue) {
  for (Record& record : queue) explicit_bzero(&record, sizeof record);
  queue.clear();
}

template <typename Record>
std::optional<std::size_t> Find(const std::deque<Record>& queue, const MessageFilter& filter) {
  for (std::size_t i = 0; i < queue.size(); ++i) {
    if (filter.Accepts(MessageOf(queue[i]))) return i;
  }
  return std::nullopt;
}

}  // namespace

bool MessageFilter::AcceptsWindow(win::HWND target) const {
  if (!window) return true;
  if (window == reinterpret_cast<win::HWND>(win::INT_PTR(-1))) return target == nullptr;
  // A window filter also lets through the messages of the window's descendants.
  return target == window || IsDescendant(ToId(target), ToId(window));
}

bool MessageFilter::AcceptsMessage(win::UINT message) const {
  return (first == 0 && last == 0) || (message >= first && message <= last);
}

win::MSG MakeMessage(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  return {window, message, wParam, lParam, win::GetTickCount(), LastCursorPosition()};
}

bool PostToQueue(const win::MSG& msg) {
  if (posted.size() >= kQueueLimit) return false;
  posted.push_back(msg);
  return true;
}

// Has no limit check, so a full queue does not refuse the message.
void PostToQueueFront(const win::MSG& msg) { posted.push_front(msg); }

void PostInputMessage(const win::MSG& msg, char32_t character) {
  // Only the last record is compared, so a click between two moves keeps both and their order.
  // Three moves in a row to x = 10, 12 and 15 leave one record, with 15.
  if (msg.message == win::WM_MOUSEMOVE && !input.empty() && input.back().msg.message == win::WM_MOUSEMOVE &&
      input.back().msg.hwnd == msg.hwnd) {
    input.back().msg = msg;
    return;
  }
  if (input.size() < kQueueLimit) input.push_back({msg, character});
}

bool TakePosted(const MessageFilter& filter, bool remove, win::MSG* out) {
  std::optional<std::size_t> at = Find(posted, filter);
  if (!at) return false;
  *out = posted[*at];
  if (remove) EraseWiped(posted, *at);
  return true;
}

bool TakeInput(const MessageFilter& filter, bool remove, win::MSG* out, char32_t* character) {
  std::optional<std::size_t> at = Find(input, filter);
  if (!at) return false;
  *out = input[*at].msg;
  *character = input[*at].character;
  if (remove) EraseWiped(input, *at);
  return true;
}

// The quit message belongs to the thread: a window filter never sees it, and
// no message range keeps it out.
bool TakeQuit(const MessageFilter& filter, bool remove, win::MSG* out) {
  if (!quitPosted || !filter.AcceptsWindow(nullptr)) return false;
  *out = MakeMessage(nullptr, win::WM_QUIT, win::WPARAM(quitCode), 0);
  if (remove) quitPosted = false;
  return true;
}

template <typename Record>
void PurgeWiped(std::deque<Record>& queue, std::uint32_t windowId) {
  // Runs from the back, since an erase shifts the records behind it, which are checked already;
  // i-- > 0 ends the loop at 0 without wrapping.
  for (std::size_t i = queue.size(); i-- > 0;) {
    if (ToId(MessageOf(queue[i]).hwnd) == windowId) EraseWiped(queue, i);
  }
}

void PurgeMessagesOf(std::uint32_t windowId) {
  PurgeWiped(posted, windowId);
  PurgeWiped(input, windowId);
}

void ResetMessageQueue() {
  ClearWiped(posted);
  ClearWiped(input);
  quitPosted = false;
  quitCode = 0;
}

}  // namespace emu

namespace win {

BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window && !emu::FindWindowRecord(window)) {
    std::uint32_t id = emu::ToId(window);
    // A window without a record here is taken as foreign and left to the display to deliver to; an
    // id of 0 is refused.
    return id && emu::CurrentDisplay().PostToForeignWindow(id, message, wParam, lParam);
  }
  return emu::PostToQueue(emu::MakeMessage(window, message, wParam, lParam));
}

void WINAPI PostQuitMessage(int exitCode) {
  emu::quitPosted = true;
  emu::quitCode = exitCode;
}

}  // namespace win
