// The thread's message queue: posted messages, input messages and the quit
// flag, and the filter that PeekMessageA and GetMessageA apply.
#pragma once

#include <cstdint>

#include "platform/win32.h"

namespace emu {

struct MessageFilter {
  win::HWND window = nullptr;  // null: every window and the thread; -1: the thread's own messages
  win::UINT first = 0;         // first and last both 0: every message
  win::UINT last = 0;

  bool AcceptsWindow(win::HWND target) const;
  bool AcceptsMessage(win::UINT message) const;
  bool Accepts(const win::MSG& msg) const { return AcceptsWindow(msg.hwnd) && AcceptsMessage(msg.message); }
};

win::MSG MakeMessage(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

bool PostToQueue(const win::MSG& msg);  // false when the queue is full
// Consecutive mouse moves to one window merge. character: what a key made.
void PostInputMessage(const win::MSG& msg, char32_t character = 0);
void PostToQueueFront(const win::MSG& msg);

// The first matching message, removed when remove is set. A removed message
// is wiped where it lay, so that no typed key stays behind in freed memory.
bool TakePosted(const MessageFilter& filter, bool remove, win::MSG* out);
bool TakeInput(const MessageFilter& filter, bool remove, win::MSG* out, char32_t* character);
bool TakeQuit(const MessageFilter& filter, bool remove, win::MSG* out);

void PurgeMessagesOf(std::uint32_t windowId);
void ResetMessageQueue();

}  // namespace emu
