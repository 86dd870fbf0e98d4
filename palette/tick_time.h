// Whether a stored tick count has passed. The 32-bit millisecond count wraps
// every 49.7 days; comparing by the difference keeps every timer's rhythm
// across the wrap, where an absolute comparison would freeze or race.
#pragma once

#include <cstdint>

// True when now lies 1..2^31-1 ms after stored (strictly later, at most
// about 24.8 days): far from the wrap, exactly now > stored.
constexpr bool TickHasPassed(std::uint32_t now, std::uint32_t stored) {
  const std::uint32_t elapsed = now - stored;
  return elapsed != 0 && elapsed < 0x80000000u;
}
