// PCG32 (O'Neill): small, fast and the same sequence on every compiler.
#include "engine/core/random.h"

namespace eng {

void Random::reseed(std::uint64_t seed) {
  state_ = 0;
  inc_ = (seed << 1u) | 1u;
  next();
  state_ += seed ^ 0x9E3779B97F4A7C15ULL;
  next();
}

std::uint32_t Random::next() {
  const std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
  // Rejection keeps the draw uniform.
  const std::uint32_t limit = (0xFFFFFFFFu / span) * span;
  std::uint32_t r;
  do {
    r = next();
  } while (r >= limit);
  return static_cast<int>(static_cast<std::int64_t>(min) + r % span);
}

float Random::value() {
  // 24 bits over [0, 1], both ends reachable.
  return static_cast<float>(next() >> 8) / static_cast<float>(0xFFFFFF);
}

}  // namespace eng
