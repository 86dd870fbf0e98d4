// Settings reach the scene straight from the profile file, which a user may
// have edited: these reductions keep every count, divisor and speed usable
// while leaving the values the setup dialog writes exactly as they are.
#pragma once

#include <cstdint>

// |value|, also for the most negative value.
std::uint32_t Magnitude(std::int32_t value);

// The low 16 bits, as the scene's 16-bit fields hold them.
std::int16_t Cut16(std::uint32_t value);

// The vertex count of the Vertices setting: 0..99, a negative setting by its magnitude.
std::int16_t VertexCountSetting(std::int32_t vertices);

// The cap at 100; a value below lowest can only come from a magnitude beyond
// 16 bits, so it counts as large as well.
std::int16_t LimitTo100(std::int16_t value, std::int16_t lowest);

// One draw modulo divisor (signed remainder, never negative); a divisor of 0
// counts as 1, so the draw is still made and the result is 0.
std::int32_t DrawModulo(std::int32_t divisor);
