// The emulated platform's millisecond clock: real (monotonic, 32-bit, wrapping)
// or virtual (set and advanced by tests and tools).
#pragma once

#include <cstdint>

namespace emu {

void UseRealClock();
void UseVirtualClock(std::uint32_t startTick);
bool IsVirtualClock();
void SetTicks(std::uint32_t tick);       // virtual clock only
void AdvanceTicks(std::uint32_t delta);  // virtual clock only; wraps modulo 2^32

}  // namespace emu
