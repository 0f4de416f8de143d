// Smooth 1D gradient noise (Perlin-style) for shakes: a hashed slope on every whole number,
// blended with a quintic fade so the signal and its speed are continuous.
#include <cmath>
#include <cstdint>

#include "engine/shake/shake.h"

namespace eng {

namespace {

std::uint32_t hash(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

float slope(std::int32_t lattice, std::uint32_t seed) {
  const std::uint32_t h = hash(static_cast<std::uint32_t>(lattice) * 0x9e3779b9U ^ hash(seed));
  return static_cast<float>(h & 0xffffffU) / static_cast<float>(0x800000) - 1.0f;  // [-1, 1)
}

}  // namespace

float smoothNoise(float x, std::uint32_t seed) {
  const float cell = std::floor(x);
  const float f = x - cell;
  const auto i = static_cast<std::int32_t>(cell);
  const float a = slope(i, seed) * f;
  const float b = slope(i + 1, seed) * (f - 1.0f);
  const float s = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);
  // |a + (b - a) s| <= f (1 - s) + (1 - f) s <= 1/2, hence the factor 2.
  return 2.0f * (a + (b - a) * s);
}

}  // namespace eng
