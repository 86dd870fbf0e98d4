/*
 * Pins the generator's exact outputs and state, on which tests that replay seeded draws depend.
 */
#include "random/random.h"

#include <gtest/gtest.h>

TEST(RandomGenerator, SeedOneGivesTheWellKnownSequence) {
  SeedRandom(1);
  EXPECT_EQ(DrawRandom(), 41);
  EXPECT_EQ(DrawRandom(), 18467);
  EXPECT_EQ(DrawRandom(), 6334);
  EXPECT_EQ(DrawRandom(), 26500);
}

TEST(RandomGenerator, StateIsTheFullThirtyTwoBits) {
  SeedRandom(0xFFFFFFFFu);
  DrawRandom();
  // Wraps modulo 2^32 to 2531011 - 214013 = 2316998.
  EXPECT_EQ(RandomState(), 0xFFFFFFFFu * 214013u + 2531011u);
}
