#include "platform/emu/user/message_queue.h"

#include <deque>

#include "platform/emu/user/cursor.h"
#include "platform/emu/user/display.h"
#include "platform/emu/user/window_table.h"

namespace emu {
namespace {

// The platform's own limit: a runaway poster gets a refusal, not all memory.
constexpr std::size_t kQueueLimit = 10000;

std::deque<win::MSG> posted;
std::deque<win::MSG> input;
bool quitPosted = false;
int quitCode = 0;

bool Take(std::deque<win::MSG>& queue, const MessageFilter& filter, bool remove, win::MSG* out) {
  for (auto it = queue.begin(); it != queue.end(); ++it) {
    if (!filter.Accepts(*it)) continue;
    *out = *it;
    if (remove) queue.erase(it);
    return true;
  }
  return false;
}

}  // namespace

bool MessageFilter::AcceptsWindow(win::HWND target) const {
  if (!window) return true;
  if (window == reinterpret_cast<win::HWND>(win::INT_PTR(-1))) return target == nullptr;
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

void PostToQueueFront(const win::MSG& msg) { posted.push_front(msg); }

void PostInputMessage(const win::MSG& msg) {
  if (msg.message == win::WM_MOUSEMOVE && !input.empty() && input.back().message == win::WM_MOUSEMOVE &&
      input.back().hwnd == msg.hwnd) {
    input.back() = msg;
    return;
  }
  if (input.size() < kQueueLimit) input.push_back(msg);
}

bool TakePosted(const MessageFilter& filter, bool remove, win::MSG* out) {
  return Take(posted, filter, remove, out);
}

bool TakeInput(const MessageFilter& filter, bool remove, win::MSG* out) {
  return Take(input, filter, remove, out);
}

// The quit message belongs to the thread: a window filter never sees it, and
// no message range keeps it out.
bool TakeQuit(const MessageFilter& filter, bool remove, win::MSG* out) {
  if (!quitPosted || !filter.AcceptsWindow(nullptr)) return false;
  *out = MakeMessage(nullptr, win::WM_QUIT, win::WPARAM(quitCode), 0);
  if (remove) quitPosted = false;
  return true;
}

void PurgeMessagesOf(std::uint32_t windowId) {
  auto ofWindow = [&](const win::MSG& msg) { return ToId(msg.hwnd) == windowId; };
  std::erase_if(posted, ofWindow);
  std::erase_if(input, ofWindow);
}

void ResetMessageQueue() {
  posted.clear();
  input.clear();
  quitPosted = false;
  quitCode = 0;
}

}  // namespace emu

namespace win {

BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window && !emu::FindWindowRecord(window)) {
    std::uint32_t id = emu::ToId(window);
    return id && emu::CurrentDisplay().PostToForeignWindow(id, message, wParam, lParam);
  }
  return emu::PostToQueue(emu::MakeMessage(window, message, wParam, lParam));
}

void WINAPI PostQuitMessage(int exitCode) {
  emu::quitPosted = true;
  emu::quitCode = exitCode;
}

}  // namespace win
