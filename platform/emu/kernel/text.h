// Small text helpers of the platform layer: the platform compares names of
// classes, components and registry keys without regard to case.
#pragma once

#include <string>
#include <string_view>

namespace emu {

bool EqualsIgnoreCase(std::string_view a, std::string_view b);
std::string LowerCase(std::string_view text);
std::string_view Trim(std::string_view text);

}  // namespace emu
