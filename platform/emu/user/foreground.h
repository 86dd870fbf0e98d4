// The foreground (active) window; the keyboard's input goes to it.
#pragma once

#include <cstdint>

namespace emu {

void ActivateWindow(std::uint32_t id);  // WM_ACTIVATE and focus messages to the old and the new
std::uint32_t ForegroundId();           // ours or foreign; 0: none
void ForgetForeground(std::uint32_t id);
void ResetForeground();

}  // namespace emu
