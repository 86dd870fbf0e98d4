/*
 * Small integer reductions that turn raw settings and random draws into values the scene can use.
 */
#include "scene/scene_input.h"

#include "random/random.h"

std::uint32_t Magnitude(std::int32_t value) {
  // Unsigned negation gives 2147483648 for the most negative value, where signed negation would
  // overflow.
  return value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
}

std::int16_t Cut16(std::uint32_t value) {
  // 40000 becomes -25536, which LimitTo100 then turns into 100.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

std::int16_t VertexCountSetting(std::int32_t vertices) {
  return static_cast<std::int16_t>(Magnitude(vertices % 100));
}

std::int16_t LimitTo100(std::int16_t value, std::int16_t lowest) {
  return value > 100 || value < lowest ? std::int16_t{100} : value;
}

std::int32_t DrawModulo(std::int32_t divisor) {
  const std::int32_t draw = DrawRandom();
  return divisor == 0 ? 0 : draw % divisor;
}
