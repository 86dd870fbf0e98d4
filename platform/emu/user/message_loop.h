// Retrieval of messages in the platform's order of priority, and waiting.
#pragma once

#include "platform/emu/user/message_queue.h"

namespace emu {

// Posted messages first, then input, the quit message, WM_PAINT, and last
// WM_TIMER. A mouse message taken from the queue first gets its WM_SETCURSOR.
bool RetrieveMessage(const MessageFilter& filter, bool remove, win::MSG* out);

// Waits until something may have arrived. With the virtual clock an idle wait
// jumps the clock to the next due timer; with the real clock it sleeps in
// poll() until the display's next event, timer or presentation. False when
// nothing could ever arrive (no timer and no outside source of events): the
// loop would hang, so the wait is counted as a stall and given up.
bool WaitForMessages(const MessageFilter& filter);

int IdleStalls();  // waits that could never end and were given up
void ResetIdleStalls();

}  // namespace emu
