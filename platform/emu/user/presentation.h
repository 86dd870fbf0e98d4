// Shows the screen surface through the display after drawing or a palette
// change, at most at the display's rate.
#pragma once

#include <optional>

#include "platform/win32.h"

namespace emu {

void PresentChanges();
void RequestPresentation();  // a new native window: show it even if nothing was drawn

// Milliseconds until a held-back presentation is due; none when nothing waits.
std::optional<win::DWORD> PresentationDelay();

int PresentationCount();  // presentations that showed at least one window
void ResetPresentation();

}  // namespace emu
