// Each way of taking a row's words into the cover (cover_words.h), so that
// the tests try every one this processor can run, not just the one chosen.
#pragma once

#include <cstdint>
#include <vector>

namespace gdi {

using TakeRowWordsFunction = void (*)(std::uint64_t* toggles, std::uint64_t* runs, std::uint64_t* cover, int from,
                                      int to, std::uint64_t* open);

// The ways this processor can run, the baseline's first.
std::vector<TakeRowWordsFunction> TakeRowWordsWays();

}  // namespace gdi
