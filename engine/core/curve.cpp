// Animation curve evaluation (cubic Hermite with Catmull-Rom style tangents).
#include "engine/core/curve.h"

#include <algorithm>

namespace eng {

// Evaluates a smooth curve through keys held sorted by time, an order the constructor and addKey
// keep and both binary searches rely on. evaluate clamps outside the keys, finds the two around t
// and blends their values with slopes from tangent.
AnimationCurve::AnimationCurve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

void AnimationCurve::addKey(float time, float value) {
  auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const CurveKey& k) { return t < k.time; });
  keys_.insert(it, CurveKey{time, value});
}

float AnimationCurve::tangent(std::size_t i) const {
  // Flat at the ends, so a curve starting and ending at rest eases in and out.
  if (i == 0 || i + 1 >= keys_.size()) return 0.0f;
  // Slope across both neighbours: keys (0,0), (1,2), (4,6) give 6 / 4 = 1.5 at the middle one.
  const float dt = keys_[i + 1].time - keys_[i - 1].time;
  return dt > 0 ? (keys_[i + 1].value - keys_[i - 1].value) / dt : 0.0f;
}

float AnimationCurve::evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float x, const CurveKey& k) { return x < k.time; });
  const std::size_t i1 = static_cast<std::size_t>(it - keys_.begin());
  const std::size_t i0 = i1 - 1;
  const CurveKey& a = keys_[i0];
  const CurveKey& b = keys_[i1];
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  const float s = (t - a.time) / span;
  const float s2 = s * s, s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  // Slopes are per unit of time, so span scales them to s. Keys (0,0) and (1,1) are flat at both
  // ends, and t = 0.25 gives 0.15625.
  return h00 * a.value + h10 * span * tangent(i0) + h01 * b.value + h11 * span * tangent(i1);
}

}  // namespace eng
