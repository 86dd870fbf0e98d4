// Lets the tests draw with each vector way this processor can run
// (vector_ways.h), not only the one chosen.
#pragma once

#include <vector>

#include "platform/gdi/vector_ways.h"

namespace gdi {

std::vector<VectorWay> VectorWaysHere();  // the baseline first
void UseVectorWay(VectorWay way);

}  // namespace gdi
