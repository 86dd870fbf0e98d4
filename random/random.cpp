/*
 * Advances one process-wide state with each draw; from the initial 1, the first draw is 41.
 */
#include "random/random.h"

namespace {
std::uint32_t randomState = 1;
}

void SeedRandom(std::uint32_t seed) { randomState = seed; }

int DrawRandom() {
  randomState = randomState * 214013u + 2531011u;
  return static_cast<int>((randomState >> 16) & 0x7FFF);
}

std::uint32_t RandomState() { return randomState; }
