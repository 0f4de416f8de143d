// Animation curves: keys of (time, value) with smooth (Hermite, auto tangents) interpolation,
// clamped outside the keys.
#pragma once
#include <vector>

namespace eng {

struct CurveKey {
  float time = 0;
  float value = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<CurveKey> keys);
  void addKey(float time, float value);
  float evaluate(float time) const;
  const std::vector<CurveKey>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }
  void clear() { keys_.clear(); }  // keeps the room, so keys added again do not allocate
  void reserve(std::size_t keys) { keys_.reserve(keys); }

 private:
  std::vector<CurveKey> keys_;  // sorted by time
  float tangent(std::size_t i) const;
};

}  // namespace eng
