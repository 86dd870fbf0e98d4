/*
 * Asks the processor which way it can run while statics are initialised, and keeps the answer in
 * one variable that UseVectorWay replaces.
 */
#include "platform/gdi/vector_ways.h"

#include "platform/gdi/vector_ways_testing.h"

namespace gdi {
namespace {

VectorWay Widest() {
#if defined(__x86_64__) || defined(__i386__)
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2")) return VectorWay::avx2;
#endif
  return VectorWay::baseline;
}

// Zero, the baseline, until it is set.
VectorWay chosen = Widest();

}  // namespace

VectorWay ChosenVectorWay() { return chosen; }

std::vector<VectorWay> VectorWaysHere() {
  std::vector<VectorWay> ways = {VectorWay::baseline};
  // Without AVX2 and BMI2 the list stays at one entry.
  if (Widest() != VectorWay::baseline) ways.push_back(Widest());
  return ways;
}

void UseVectorWay(VectorWay way) { chosen = way; }

}  // namespace gdi
