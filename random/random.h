// The system's one random generator: a 32-bit linear congruential generator
// whose draws are 0..32767. Every random decision of the saver is a draw of it,
// in a fixed order, so all colours and shapes follow from the seed.
#pragma once

#include <cstdint>

void SeedRandom(std::uint32_t seed);
int DrawRandom();
std::uint32_t RandomState();
