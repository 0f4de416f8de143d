// The engine's seedable random generator (PCG32), identical on every platform and build type.
#pragma once
#include <cstdint>

namespace eng {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0x853c49e6748fea9bULL) { reseed(seed); }
  void reseed(std::uint64_t seed);
  std::uint32_t next();
  // Integer in [min, maxExclusive); returns min when the range is empty.
  int range(int min, int maxExclusive);
  // Real in [0, 1] (both ends included, as the game's "value" draws expect).
  float value();
  // Real in [min, max].
  float range(float min, float max) { return min + (max - min) * value(); }

 private:
  std::uint64_t state_ = 0;
  std::uint64_t inc_ = 0;
};

}  // namespace eng
